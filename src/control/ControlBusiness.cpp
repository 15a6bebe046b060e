#include "control/ControlBusiness.h"

#include "app/LocaleValues.h"
#include "control/BusinessRules.h"
#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/ValueRoutines.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBRadioGroup.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"
#include "utility/ScreenPopup.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int BusinessScreenCode = 1500;
const int BusinessHelpContext = 164;
const int FileNameWidth = 128;

const QString BusinessSql = QStringLiteral(
    "SELECT BUSINESS_NAME, BUSINESS_ADDRESS1, BUSINESS_ADDRESS2, BUSINESS_CITY, BUSINESS_STATE, BUSINESS_ZIP, "
    "BUSINESS_COUNTRY, BUSINESS_PHONE, BUSINESS_FAX, BUSINESS_EMAIL, BUSINESS_WWW, BUSINESS_GRAPHICFILENAME, "
    "BUSINESS_SALESTAX, BUSINESS_OPTION_PRINTOUT, BUSINESS_OPTION_SALESTAX FROM CONTROL_BUSINESS ");

QString SalesTaxMask()
{
    return PictureMask3x3.isEmpty() ? BuildPictureMask(3, 3, DecimalCharacter) : PictureMask3x3;
}

} // namespace

const QString TForm_ControlBusiness::LetterheadFilter
    = QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.emf *.wmf);;GIF Image File (*.gif);;JPEG Image File (*.jpg);;"
                     "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");

TForm_ControlBusiness::TForm_ControlBusiness(QWidget *parent)
    : TScreenDialog(BusinessScreenCode, *DataModule_PLD->wwQuery_CONTROL_BUSINESS, parent),
      m_dataSet(*DataModule_PLD->wwQuery_CONTROL_BUSINESS)
{
    PLD_TRACE("TForm_ControlBusiness.FormCreate");
    Form_ControlBusiness = this;
    setObjectName(QStringLiteral("Form_ControlBusiness"));
    setWindowTitle(QStringLiteral("Business"));
    setProperty("helpContext", BusinessHelpContext);
    AttachBusinessRules(*DataModule_PLD);

    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, this, DataModule_PLD->wwDataSource_CONTROL_BUSINESS);
    buildFields();
    page->addLayout(Buttons.layout);
    qivStatus1 = AddScreenStatusBar(page, this);

    // Wide enough for a full letterhead path and the status bar's mode text.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 44);
    AddNotesAndCalendarMenu(this);
    DataModule_PLD->SetScreenControls(m_dataSet, DBNavigator1, qivStatus1, nullptr);
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CONTROL_BUSINESS, BusinessSql);
    SpecialSetNavigatorButtons(DBNavigator1, m_dataSet, false);
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, m_dataSet.State());
}

TForm_ControlBusiness::~TForm_ControlBusiness()
{
    PLD_TRACE("TForm_ControlBusiness.FormDestroy");
    if (DataModule_PLD) {
        DataModule_PLD->ClearScreenControls(m_dataSet);
        DataModule_PLD->wwQueryClose(m_dataSet);
    }
    if (Form_ControlBusiness == this)
        Form_ControlBusiness = nullptr;
}

DBEdit *TForm_ControlBusiness::addEdit(const char *name, const QString &column, int helpContext, const QString &hint)
{
    auto *edit = new DBEdit(DataModule_PLD->wwDataSource_CONTROL_BUSINESS, column, this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setProperty("helpContext", helpContext);
    edit->setToolTip(hint);
    return edit;
}

void TForm_ControlBusiness::buildFields()
{
    DBEdit1 = addEdit("DBEdit1", QStringLiteral("BUSINESS_NAME"), 3510, QStringLiteral("Name"));
    AddressLine1
        = addEdit("AddressLine1", QStringLiteral("BUSINESS_ADDRESS1"), 1130, QStringLiteral("First address line"));
    AddressLine2
        = addEdit("AddressLine2", QStringLiteral("BUSINESS_ADDRESS2"), 1140, QStringLiteral("Second address line"));
    City = addEdit("City", QStringLiteral("BUSINESS_CITY"), 1150, QStringLiteral("City"));
    State = addEdit("State", QStringLiteral("BUSINESS_STATE"), 1160, QStringLiteral("State/Province"));
    Zip = addEdit("Zip", QStringLiteral("BUSINESS_ZIP"), 1170, QStringLiteral("Postal code"));
    Country = addEdit("Country", QStringLiteral("BUSINESS_COUNTRY"), 1180, QStringLiteral("Country"));
    DBEdit8 = addEdit("DBEdit8", QStringLiteral("BUSINESS_PHONE"), 3580, QStringLiteral("Phone"));
    DBEdit9 = addEdit("DBEdit9", QStringLiteral("BUSINESS_FAX"), 3590, QStringLiteral("Fax"));
    DBEdit10 = addEdit("DBEdit10", QStringLiteral("BUSINESS_EMAIL"), 3600, QStringLiteral("E-mail"));
    DBEdit2 = addEdit("DBEdit2", QStringLiteral("BUSINESS_WWW"), 3600, QStringLiteral("Web Site"));
    DBEdit11 = addEdit("DBEdit11", QStringLiteral("BUSINESS_GRAPHICFILENAME"), 3610,
        QStringLiteral("Graphics file name for letterhead"));
    DBEdit12 = addEdit("DBEdit12", QStringLiteral("BUSINESS_SALESTAX"), 3640, QStringLiteral("Sales tax"));
    DBEdit12->SetPictureMask(SalesTaxMask());
    DBEdit12->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.0000")) + 16);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Browse for graphic file"));
    SpeedButton1->setProperty("helpContext", 3610);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_ControlBusiness::SpeedButton1Click);

    auto *grid = new QGridLayout;
    int row = 0;
    const auto addRow = [&](const QString &label, QWidget *field) {
        if (!label.isEmpty()) {
            auto *caption = new QLabel(label, this);
            caption->setBuddy(field);
            grid->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->addWidget(field, row++, 1);
    };
    addRow(QStringLiteral("&Name"), DBEdit1);
    addRow(QStringLiteral("&Address"), AddressLine1);
    addRow(QString(), AddressLine2);
    addRow(QStringLiteral("&City"), City);
    addRow(QStringLiteral("State/&Province"), State);
    addRow(QStringLiteral("Postal c&ode"), Zip);
    addRow(QStringLiteral("Countr&y"), Country);
    addRow(QStringLiteral("P&hone"), DBEdit8);
    addRow(QStringLiteral("&Fax"), DBEdit9);
    addRow(QStringLiteral("&E-mail"), DBEdit10);
    addRow(QStringLiteral("&Web Site"), DBEdit2);
    auto *fileRow = new QWidget(this);
    auto *fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(DBEdit11);
    fileLayout->addWidget(SpeedButton1);
    auto *fileCaption = new QLabel(QStringLiteral("&Letterhead Graphics File"), this);
    fileCaption->setBuddy(DBEdit11);
    grid->addWidget(fileCaption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(fileRow, row++, 1);
    auto *taxCaption = new QLabel(QStringLiteral("Sales &Tax"), this);
    taxCaption->setBuddy(DBEdit12);
    grid->addWidget(taxCaption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(DBEdit12, row++, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    PrintoutOptionRadioGroup = new DBRadioGroup(QStringLiteral("Printout Options"),
        DataModule_PLD->wwDataSource_CONTROL_BUSINESS, QStringLiteral("BUSINESS_OPTION_PRINTOUT"), this);
    PrintoutOptionRadioGroup->setObjectName(QStringLiteral("PrintoutOptionRadioGroup"));
    PrintoutOptionRadioGroup->SetItems({QStringLiteral("Use this information"), QStringLiteral("Graphics file header"),
        QStringLiteral("Your own letterhead")});
    PrintoutOptionRadioGroup->setToolTip(QStringLiteral("Receipt and invoice printout options"));
    PrintoutOptionRadioGroup->setProperty("helpContext", 3620);
    DBRadioGroup_SalesTaxOptions = new DBRadioGroup(QStringLiteral("Sales Tax Options"),
        DataModule_PLD->wwDataSource_CONTROL_BUSINESS, QStringLiteral("BUSINESS_OPTION_SALESTAX"), this);
    DBRadioGroup_SalesTaxOptions->setObjectName(QStringLiteral("DBRadioGroup_SalesTaxOptions"));
    DBRadioGroup_SalesTaxOptions->SetItems(
        {QStringLiteral("No sales tax"), QStringLiteral("Within state"), QStringLiteral("All customers")},
        {QStringLiteral("NONE"), QStringLiteral("STATE"), QStringLiteral("ALL")});
    DBRadioGroup_SalesTaxOptions->setToolTip(QStringLiteral("Sales tax options"));
    DBRadioGroup_SalesTaxOptions->setProperty("helpContext", 3630);
    auto *options = new QHBoxLayout;
    options->addWidget(PrintoutOptionRadioGroup);
    options->addWidget(DBRadioGroup_SalesTaxOptions);

    Buttons = BuildControlScreenButtons(this, QStringLiteral("business"));
    connect(Buttons.BitBtn_OK, &QPushButton::clicked, this, &TForm_ControlBusiness::BitBtn_OKClick);

    auto *page = static_cast<QVBoxLayout *>(layout());
    page->addLayout(grid);
    page->addLayout(options);
    setTabOrder(DBEdit11, SpeedButton1);
    setTabOrder(SpeedButton1, DBEdit12);
}

void TForm_ControlBusiness::FormActivate()
{
    PLD_TRACE("TForm_ControlBusiness.FormActivate");
    ShowClearDebugButton(Buttons);
    SpecialSetNavigatorButtons(DBNavigator1, m_dataSet, false);
    DBEdit1->setFocus();
}

void TForm_ControlBusiness::FocusBusinessName()
{
    DBEdit1->setFocus();
}

void TForm_ControlBusiness::SpeedButton1Click()
{
    PLD_TRACE("TForm_ControlBusiness.SpeedButton1Click");
    const QString current = TrimToWidth(DBEdit11->text(), FileNameWidth);
    const QString startFolder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen
        = Dialogs().openFile(QStringLiteral("Letterhead Graphics File"), startFolder, LetterheadFilter);
    if (chosen.isEmpty() || chosen == current)
        return;
    const QFileInfo file(chosen);
    if (!file.exists() || !file.dir().exists())
        return;
    if (m_dataSet.State() == dsBrowse)
        m_dataSet.Edit();
    m_dataSet.FieldByName(QStringLiteral("BUSINESS_GRAPHICFILENAME")).SetAsString(file.absoluteFilePath());
}

void TForm_ControlBusiness::BitBtn_OKClick()
{
    PLD_TRACE("TForm_ControlBusiness.BitBtn_OKClick");
    PostAndClose();
}
