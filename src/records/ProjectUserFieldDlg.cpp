/*
 * Builds a fixed-size dialog for one user-field value: a label above either a date picker or a
 * line edit, picked by the dateField flag and centred, with OK, Close and Help below. OK stores
 * the text, or for a date field the formatted date or an empty string for a cleared picker, into
 * m_result and accepts. A date that cannot be read shows an error and keeps the dialog open. Close
 * rejects and leaves m_result empty; Help opens the "userfields" topic.
 */
#include "records/ProjectUserFieldDlg.h"

#include "data/Dialogs.h"
#include "data/FieldValue.h"
#include "data/ValueRoutines.h"
#include "platform/DBDateText.h"
#include "platform/DBDateTimePicker.h"
#include "screens/HelpWindow.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int HelpContext = 1100;
// Used both as the page's top margin and in the minimum height.
const int FieldTop = 96;
// The picker's text is cut to this width before it is tested for empty.
const int PickerTextWidth = 40;
const int EditorWidth = 260;

} // namespace

TForm_ProjectUserFieldDlg::TForm_ProjectUserFieldDlg(
    const QString &label, const QString &value, bool dateField, QWidget *parent)
    : QDialog(parent), m_dateField(dateField)
{
    PLD_TRACE("TForm_ProjectUserFieldDlg.FormCreate");
    setObjectName(QStringLiteral("Form_ProjectUserFieldDlg"));
    setWindowTitle(QStringLiteral("Project User Field Value"));
    setProperty("helpContext", HelpContext);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(12, FieldTop, 12, 12);

    // The name above its editor, the pair centred.
    auto *field = new QVBoxLayout;
    Label1 = new QLabel(label, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    field->addWidget(Label1);
    // Only the editor for this kind is created; the other pointer stays null, so code touching
    // Edit1 or DateTimePicker1 must check DateField() first.
    QWidget *editor = m_dateField ? buildDateEditor(value) : buildTextEditor(value);
    field->addWidget(editor);
    // The buddy lets the label's mnemonic move focus to whichever editor was built.
    Label1->setBuddy(editor);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addLayout(field);
    row->addStretch();
    page->addLayout(row);
    page->addStretch();

    buildButtons();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CloseBtn);
    buttons->addWidget(HelpBtn);
    page->addLayout(buttons);
    // The dialog is at least 380 by 216 (EditorWidth + 120 by FieldTop + 120), larger only if the
    // layout asks, and then cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(EditorWidth + 120, FieldTop + 120)));
}

bool TForm_ProjectUserFieldDlg::IsDateUserField(const QString &name)
{
    return name.toUpper().contains(QLatin1String("DATE"));
}

QWidget *TForm_ProjectUserFieldDlg::buildDateEditor(const QString &value)
{
    DateTimePicker1 = new DBDateTimePicker(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->SetShowTime(false);
    // The picker and the parse below use the same century start, so a stored date opens as the
    // same day.
    DateTimePicker1->SetCenturyStart(DefaultCenturyStart);
    const QDate stored = ParseShortDate(value, DefaultCenturyStart);
    // A stored value that does not parse, including an empty one, opens on today.
    DateTimePicker1->SetDate(stored.isValid() ? stored : ProgramToday());
    return DateTimePicker1;
}

QWidget *TForm_ProjectUserFieldDlg::buildTextEditor(const QString &value)
{
    Edit1 = new QLineEdit(value, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(EditorWidth);
    return Edit1;
}

void TForm_ProjectUserFieldDlg::buildButtons()
{
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // OK is the default button, so Enter accepts; Close and Help are kept from becoming default.
    OKBtn->setDefault(true);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);
    // Clicking a button leaves the focus in the editor, so a date typed wrong is reported
    // once, by OK, and Close never complains about it.
    for (QPushButton *button : {OKBtn, CloseBtn, HelpBtn})
        button->setFocusPolicy(Qt::TabFocus);
    connect(OKBtn, &QPushButton::clicked, this, &TForm_ProjectUserFieldDlg::OKBtnClick);
    // Rejecting leaves m_result unset, which the caller reads as no change.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelp(QStringLiteral("userfields"), this); });
}

// Empty when the picker was cleared; none when its text is no date.
std::optional<QString> TForm_ProjectUserFieldDlg::chosenDate() const
{
    // Blank picker text gives an empty string, not none, so clearing a date is a valid answer.
    if (TrimToWidth(DateTimePicker1->text(), PickerTextWidth).isEmpty())
        return QString();
    const QDate date = DateTimePicker1->Date();
    if (!date.isValid())
        return std::nullopt;
    return DateText(date);
}

void TForm_ProjectUserFieldDlg::OKBtnClick()
{
    PLD_TRACE("TForm_ProjectUserFieldDlg.OKBtnClick");
    if (!m_dateField) {
        // A text field accepts anything, including an empty string.
        m_result = Edit1->text();
        accept();
        return;
    }
    const std::optional<QString> date = chosenDate();
    if (!date) {
        // Storing a non-date would only be refused when the project is posted.
        ShowError(QStringLiteral("%1 is not a valid date.").arg(DateTimePicker1->text().trimmed()));
        DateTimePicker1->setFocus();
        return;
    }
    m_result = date;
    accept();
}
