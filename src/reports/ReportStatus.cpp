/*
 * Runs a modal "Report Status" dialog that report code calls once per page through Generating or
 * Printing, and stops when they return false. The constructor records the newest dialog for
 * Current, and the destructor clears it only if it is still that dialog.
 */
#include "reports/ReportStatus.h"

#include "trace/DebugModule.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
TForm_ReportStatus *CurrentStatus = nullptr;
} // namespace

// With no parent given, the active window at construction time becomes the parent.
TForm_ReportStatus::TForm_ReportStatus(QWidget *parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setWindowTitle(QStringLiteral("Report Status"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setMinimumWidth(240);
    StatusLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(StatusLabel);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(CancelButton, 0, Qt::AlignCenter);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_ReportStatus::reject);
    CurrentStatus = this;
}

TForm_ReportStatus::~TForm_ReportStatus()
{
    if (CurrentStatus == this)
        CurrentStatus = nullptr;
}

TForm_ReportStatus *TForm_ReportStatus::Current()
{
    return CurrentStatus;
}

void TForm_ReportStatus::reject()
{
    PLD_TRACE("TForm_ReportStatus.CancelClick");
    // Cancel, Escape and the close box only set the flag; the dialog stays open.
    m_cancelled = true;
}

bool TForm_ReportStatus::Generating(int page)
{
    return ShowPage(GeneratingPageText, page);
}

bool TForm_ReportStatus::Printing(int page)
{
    return ShowPage(PrintingPageText, page);
}

bool TForm_ReportStatus::ShowPage(const QString &pattern, int page)
{
    if (!m_cancelled) {
        StatusLabel->setText(QString(pattern).replace(QStringLiteral("%p"), QString::number(page)));
        if (!isVisible())
            show();
        // Pending events are processed here so a Cancel click is seen between pages.
        QCoreApplication::processEvents();
    }
    return !m_cancelled;
}
