#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Report Status": shown while a report's pages are generated ("Generating page %p") and
// while they are printed ("Printing page %p"), with a Cancel button. It keeps the other
// windows from input while it is up, and lets window messages run at every page so that
// Cancel can be pressed.
class TForm_ReportStatus : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_ReportStatus(QWidget *parent = nullptr);
    ~TForm_ReportStatus() override;

    // Each shows its text for the page; false once Cancel has been pressed.
    bool Generating(int page);
    bool Printing(int page);
    bool Cancelled() const { return m_cancelled; }

    // The status window up at this moment, if any.
    static TForm_ReportStatus *Current();

    QLabel *StatusLabel = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void reject() override; // Escape and the close box cancel too

private:
    bool ShowPage(const QString &pattern, int page);

    bool m_cancelled = false;
};

inline const QString GeneratingPageText = QStringLiteral("Generating page %p");
inline const QString PrintingPageText = QStringLiteral("Printing page %p");
