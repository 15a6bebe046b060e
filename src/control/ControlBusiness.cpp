/*
 * Edits the CONTROL_BUSINESS record: the shop's name, address and contact rows, the letterhead
 * picture file with a browse button, the sales tax rate and two option groups, all bound to one
 * data source. The constructor lays the page out from top to bottom and registers the controls
 * before it opens the query, so every editor exists before rows arrive. ShowGuideLine adds a note
 * above the navigator and then starts an insert or an edit. The browse button writes the chosen
 * path into the record itself, and switches the dataset to edit first when it is browsing.
 */
#include "control/ControlBusiness.h"

#include "control/BusinessRules.h"
#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/ValueRoutines.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBRadioGroup.h"
#include "screens/FieldRows.h"
#include "screens/LocaleValues.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Width passed to TrimToWidth with the letterhead edit's text before that text is used as the file
// dialog's starting path.
const int FileNameWidth = 128;

// There is no WHERE or ORDER BY, so the screen opens on every row of CONTROL_BUSINESS; the columns
// are the ones the edits and option groups below are bound to.
const QString BusinessSql = QStringLiteral(
    "SELECT BUSINESS_NAME, BUSINESS_ADDRESS1, BUSINESS_ADDRESS2, BUSINESS_CITY, BUSINESS_STATE, BUSINESS_ZIP, "
    "BUSINESS_COUNTRY, BUSINESS_PHONE, BUSINESS_FAX, BUSINESS_EMAIL, BUSINESS_WWW, BUSINESS_GRAPHICFILENAME, "
    "BUSINESS_SALESTAX, BUSINESS_OPTION_PRINTOUT, BUSINESS_OPTION_SALESTAX FROM CONTROL_BUSINESS ");

// Built once on the first call and shared by every instance; the rules hook attaches the screen's
// business rules.
const TScreenDescription &Business()
{
    static const TScreenDescription d {.code = ScreenCode_Business,
        .name = QStringLiteral("TForm_ControlBusiness"),
        .title = QStringLiteral("Business"),
        .helpContext = 164,
        .helpPage = QStringLiteral("business"),
        .rules = AttachBusinessRules};
    return d;
}

// The rows above the letterhead, in screen order.
const QList<TBoundEdit> AddressAndContact {
    {"DBEdit1", QStringLiteral("BUSINESS_NAME"), QStringLiteral("&Name"), QStringLiteral("Name"), 3510},
    {"AddressLine1", QStringLiteral("BUSINESS_ADDRESS1"), QStringLiteral("&Address"),
        QStringLiteral("First address line"), 1130},
    {"AddressLine2", QStringLiteral("BUSINESS_ADDRESS2"), QString(), QStringLiteral("Second address line"), 1140},
    {"City", QStringLiteral("BUSINESS_CITY"), QStringLiteral("&City"), QStringLiteral("City"), 1150},
    {"State", QStringLiteral("BUSINESS_STATE"), QStringLiteral("State/&Province"), QStringLiteral("State/Province"),
        1160},
    {"Zip", QStringLiteral("BUSINESS_ZIP"), QStringLiteral("Postal c&ode"), QStringLiteral("Postal code"), 1170},
    {"Country", QStringLiteral("BUSINESS_COUNTRY"), QStringLiteral("Countr&y"), QStringLiteral("Country"), 1180},
    {"DBEdit8", QStringLiteral("BUSINESS_PHONE"), QStringLiteral("P&hone"), QStringLiteral("Phone"), 3580},
    {"DBEdit9", QStringLiteral("BUSINESS_FAX"), QStringLiteral("&Fax"), QStringLiteral("Fax"), 3590},
    {"DBEdit10", QStringLiteral("BUSINESS_EMAIL"), QStringLiteral("&E-mail"), QStringLiteral("E-mail"), 3600},
    {"DBEdit2", QStringLiteral("BUSINESS_WWW"), QStringLiteral("&Web Site"), QStringLiteral("Web Site"), 3600},
};
// Has no caption of its own: buildFields labels it when it adds the edit together with its browse
// button as one row.
const TBoundEdit Letterhead {"DBEdit11", QStringLiteral("BUSINESS_GRAPHICFILENAME"), QString(),
    QStringLiteral("Graphics file name for letterhead"), 3610};
// Added left-aligned, narrowed and given its own picture mask in buildFields.
const TBoundEdit SalesTax {
    "DBEdit12", QStringLiteral("BUSINESS_SALESTAX"), QStringLiteral("Sales &Tax"), QStringLiteral("Sales tax"), 3640};

// Uses the shared three-by-three mask when it has been set, otherwise one built on the spot with
// the locale's decimal character.
QString SalesTaxMask()
{
    return PictureMask3x3.isEmpty() ? BuildPictureMask(3, 3, DecimalCharacter) : PictureMask3x3;
}

// Binds each option group to its own column of the business data source and sets its object name,
// hint and help context here, so the two groups in buildOptions differ only in their arguments.
DBRadioGroup *NewOptions(QWidget *screen, const char *name, const QString &caption, const QString &column,
    const QString &hint, int helpContext)
{
    auto *group = new DBRadioGroup(caption, DataModule_PLD->wwDataSource_CONTROL_BUSINESS, column, screen);
    group->setObjectName(QString::fromLatin1(name));
    group->setToolTip(hint);
    group->setProperty("helpContext", helpContext);
    return group;
}

} // namespace

// Already in the file dialog's own form, with entries separated by double semicolons and patterns
// by blanks, so it is passed on without conversion.
const QString TForm_ControlBusiness::LetterheadFilter
    = QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.emf *.wmf);;GIF Image File (*.gif);;JPEG Image File (*.jpg);;"
                     "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");

// The steps follow the layout from top to bottom, navigator first and status bar last;
// RegisterControls gets no grid because this screen has none.
TForm_ControlBusiness::TForm_ControlBusiness(QWidget *parent)
    : TScreenDialog(Business(), *DataModule_PLD->wwQuery_CONTROL_BUSINESS, parent),
      m_pointer(Form_ControlBusiness, this)
{
    PLD_TRACE("TForm_ControlBusiness.FormCreate");
    // Becomes the screen's top layout; ShowGuideLine later casts layout() back to a box layout to
    // insert its note above everything else.
    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, DataModule_PLD->wwDataSource_CONTROL_BUSINESS);
    buildFields(page);
    buildOptions(page);
    AddButtonRow(page);
    qivStatus1 = AddStatusBar(page);
    // Wide enough for a full letterhead path and the status bar's mode text.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 44);

    RegisterControls(MainDataSet(), DBNavigator1, qivStatus1, nullptr);
    // The query opens only after all bound editors exist; the navigator buttons and the status
    // message are then set from the dataset's state once its rows are there.
    OpenQuery(*DataModule_PLD->wwQuery_CONTROL_BUSINESS, BusinessSql);
    SpecialSetNavigatorButtons(DBNavigator1, MainDataSet(), false);
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, MainDataSet().State());
}

void TForm_ControlBusiness::ShowGuideLine(const QString &text)
{
    // Each call creates a new label and inserts it at index 0 of the page, above the navigator
    // row.
    GuideLine = new QLabel(text, this);
    GuideLine->setObjectName(QStringLiteral("GuideLine"));
    GuideLine->setWordWrap(true);
    GuideLine->setStyleSheet(QStringLiteral("color: navy; font-weight: bold; padding: 4px;"));
    // The static cast relies on the constructor having made a QVBoxLayout the screen's layout.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, GuideLine);
    // Ready for typing, as if the owner had clicked the navigator's button first.
    DBNavigator1->BtnClick(MainDataSet().IsEmpty() ? nbInsert : nbEdit);
    // The focus is set last, after the navigator click, so the name edit holds it when the note
    // appears.
    FocusBusinessName();
}

// Rows are added in AddressAndContact order, then the letterhead row and the sales tax row, and
// this order gives the default tab order.
void TForm_ControlBusiness::buildFields(QBoxLayout *page)
{
    TFieldRows rows(this, DataModule_PLD->wwDataSource_CONTROL_BUSINESS);
    for (const TBoundEdit &field : AddressAndContact) {
        DBEdit *edit = rows.AddEdit(field);
        // The name edit is found by its column rather than its position, so reordering the list
        // still leaves DBEdit1 on the name.
        if (field.column == QLatin1String("BUSINESS_NAME"))
            DBEdit1 = edit;
    }
    rows.AddRow(QStringLiteral("&Letterhead Graphics File"), buildLetterheadRow(), DBEdit11);
    DBEdit12 = rows.AddEdit(SalesTax, Qt::AlignLeft);
    DBEdit12->SetPictureMask(SalesTaxMask());
    // Width of the text 0000.0000 in the screen's font, plus 16 pixels.
    DBEdit12->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.0000")) + 16);
    page->addLayout(rows.layout());
    // The browse button is not a row of its own, so the tab chain is spliced by hand: letterhead
    // edit, browse button, sales tax edit.
    setTabOrder(DBEdit11, SpeedButton1);
    setTabOrder(SpeedButton1, DBEdit12);
}

// The letterhead file's edit with its browse button beside it.
QWidget *TForm_ControlBusiness::buildLetterheadRow()
{
    // Zero margins, so the row adds no padding around the edit and its button.
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Bound like the other edits but built by hand because it shares its row with the button; its
    // name, help context and hint come from Letterhead.
    DBEdit11 = new DBEdit(DataModule_PLD->wwDataSource_CONTROL_BUSINESS, Letterhead.column, this);
    DBEdit11->setObjectName(QString::fromLatin1(Letterhead.name));
    DBEdit11->setProperty("helpContext", Letterhead.helpContext);
    DBEdit11->setToolTip(Letterhead.hint);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Browse for graphic file"));
    SpeedButton1->setProperty("helpContext", 3610);
    // A click runs SpeedButton1Click, which is public and can also be called directly.
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_ControlBusiness::SpeedButton1Click);
    layout->addWidget(DBEdit11);
    layout->addWidget(SpeedButton1);
    return row;
}

void TForm_ControlBusiness::buildOptions(QBoxLayout *page)
{
    // The printout group gets captions only; the sales tax group also gets one code per caption,
    // NONE, STATE and ALL, in the same order.
    PrintoutOptionRadioGroup = NewOptions(this, "PrintoutOptionRadioGroup", QStringLiteral("Printout Options"),
        QStringLiteral("BUSINESS_OPTION_PRINTOUT"), QStringLiteral("Receipt and invoice printout options"), 3620);
    PrintoutOptionRadioGroup->SetItems({QStringLiteral("Use this information"), QStringLiteral("Graphics file header"),
        QStringLiteral("Your own letterhead")});
    DBRadioGroup_SalesTaxOptions = NewOptions(this, "DBRadioGroup_SalesTaxOptions", QStringLiteral("Sales Tax Options"),
        QStringLiteral("BUSINESS_OPTION_SALESTAX"), QStringLiteral("Sales tax options"), 3630);
    DBRadioGroup_SalesTaxOptions->SetItems(
        {QStringLiteral("No sales tax"), QStringLiteral("Within state"), QStringLiteral("All customers")},
        {QStringLiteral("NONE"), QStringLiteral("STATE"), QStringLiteral("ALL")});
    // The two groups sit side by side below the fields.
    auto *options = new QHBoxLayout;
    options->addWidget(PrintoutOptionRadioGroup);
    options->addWidget(DBRadioGroup_SalesTaxOptions);
    page->addLayout(options);
}

// Runs on each activation: the navigator buttons are recomputed from the current dataset state and
// the name edit takes the focus.
void TForm_ControlBusiness::FormActivate()
{
    SpecialSetNavigatorButtons(DBNavigator1, MainDataSet(), false);
    DBEdit1->setFocus();
}

void TForm_ControlBusiness::FocusBusinessName()
{
    DBEdit1->setFocus();
}

void TForm_ControlBusiness::SpeedButton1Click()
{
    PLD_TRACE("TForm_ControlBusiness.SpeedButton1Click");
    // Example: an empty edit gives an empty start folder, so the dialog picks its own; a value
    // such as /shop/logo.gif starts the dialog in /shop.
    const QString current = TrimToWidth(DBEdit11->text(), FileNameWidth);
    const QString startFolder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen
        = Dialogs().openFile(QStringLiteral("Letterhead Graphics File"), startFolder, LetterheadFilter);
    // Cancelling, or choosing the file already in the field, leaves the record and its state
    // untouched.
    if (chosen.isEmpty() || chosen == current)
        return;
    const QFileInfo file(chosen);
    // A chosen name whose file or folder does not exist is ignored without a message.
    if (!file.exists() || !file.dir().exists())
        return;
    // Only a browsing dataset is switched to edit; in insert or edit mode the value goes into the
    // pending row.
    if (MainDataSet().State() == dsBrowse)
        MainDataSet().Edit();
    // The absolute path is written to the field, not to the edit; the bound edit DBEdit11 then
    // shows it.
    MainDataSet().FieldByName(QStringLiteral("BUSINESS_GRAPHICFILENAME")).SetAsString(file.absoluteFilePath());
}
