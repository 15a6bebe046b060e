// Pictures of the screens for the documentation, each shown on a generated shop:
//
//   pelidor-screenshots <folder> [reports | printouts]
//
// writes customer.png, customer-secondary.png, vendor.png, commission.png, userfields.png,
// taxcategory.png, business.png, notepad.png, species-template.png, measure.png, export.png,
// project-measure.png, project-lineitem.png, graphic.png, project.png, project-migratory.png,
// supplies-on-hand.png, supplies-acquire.png, customerpayment.png, project-payment-insert.png,
// backup.png, backup-status.png, report-income.png, report-taxexpense.png,
// report-mailinglabel.png, report-envelopes.png and report-invoicebilling.png into the folder
// ("reports": the last five alone). "printouts" writes print-worksheet.pdf, print-income.pdf,
// print-customerlist.pdf, print-tax-expense.pdf and print-commission.pdf instead, for
// pdftoppm. "first-start" writes first-start.png, under
// xvfb-run only. Run the others offscreen or under xvfb-run.
#include "FirstStartShot.h"
#include "PrintoutShots.h"
#include "ProjectListsShot.h"
#include "data/DataFolder.h"
#include "generator/Generator.h"

#include "control/ControlBusiness.h"
#include "control/ControlGraphic.h"
#include "control/ControlMaterialMeasure.h"
#include "control/ControlSpecies.h"
#include "control/ControlTaxCategory.h"
#include "control/ControlUserDefinition.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "data/Dialogs.h"
#include "data/Schema.h"
#include "platform/DBLookupCombo.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "purchasing/SuppliesAcquire.h"
#include "purchasing/SuppliesOnHand.h"
#include "records/Commission.h"
#include "records/Customer.h"
#include "records/CustomerPayment.h"
#include "records/Project.h"
#include "records/Vendor.h"
#include "reports/ReportCodes.h"
#include "reports/ReportSelection.h"
#include "screens/LocaleValues.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "utility/ApplicationNotes.h"
#include "utility/BackupPlaces.h"
#include "utility/BackupScreens.h"
#include "utility/ExportScreen.h"
#include "utility/StatusWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <iostream>
#include <memory>

namespace {

// Waits by processing events rather than sleeping, so timers and paints due in that time still
// run. Each processEvents call is limited to 20 ms so the clock is checked often.
void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shared by every screen shot and passed to ProjectListPagesShots as its save function. grab
// renders the widget itself instead of reading the desktop, which is why these shots need no real
// display.
void save(QWidget &screen, const QString &file)
{
    settle(700); // the status bar shows the time from its first tick on
    // A failed write throws; main turns that into exit code 1.
    if (!screen.grab().save(file))
        throw EPelidor(QStringLiteral("cannot write ") + file);
    std::cout << qPrintable(file) << '\n';
}

// Returns the first column of the first row. An empty result throws like a failed statement, so
// every caller can count on a value.
QVariant firstValue(const QString &sql)
{
    QSqlQuery query(PldDatabase());
    if (!query.exec(sql) || !query.next())
        throw EDatabaseError::fromSqlError(query.lastError(), PldDatabase().driverName(), sql);
    return query.value(0);
}

// A program home with a generated shop of 300 customers in its own SQLite database.
struct Shop
{
    // Folders and paths are set before the database file is opened, the schema is created before
    // the shop is generated, and the debug module is published through DataModule_Debug before
    // TDataModule_PLD is built.
    Shop()
    {
        QDir(home.path()).mkpath(QStringLiteral("DATA"));
        QDir(home.path()).mkpath(QStringLiteral("tmp"));
        ProgramPath = home.path() + QLatin1Char('/');
        SetDataFolder(ProgramPath + QStringLiteral("DATA/"));
        ProgramTempPath = ProgramPath + QStringLiteral("tmp/");
        // Opened under PLD_Data_Database and never closed here, so it stays open for the whole
        // run.
        QSqlDatabase db = OpenNewSqliteDatabase(ProgramDataPath + QStringLiteral("pelidor.gdb"), PLD_Data_Database);
        CreateSchema(db);
        GeneratorOptions options;
        options.customers = 300;
        GenerateShop(db, options);
        debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor")});
        DataModule_Debug = debug.get();
        module = std::make_unique<TDataModule_PLD>();
    }
    // The data module goes first and the debug pointer is cleared next. The members then destroy
    // debug and finally home, whose QTemporaryDir removes the folder with the database in it.
    ~Shop()
    {
        module.reset();
        DataModule_Debug = nullptr;
    }

    // Declared first, so it is destroyed after both modules.
    QTemporaryDir home;
    std::unique_ptr<TDataModule_Debug> debug;
    std::unique_ptr<TDataModule_PLD> module;
};

// A customer with a secondary address and some user fields, on both address pages.
void customerScreen(const QString &folder)
{
    TForm_Customer screen;
    screen.show();
    // Lowest-keyed customer with the secondary-address flag '1' and at least one user field.
    const QVariant key = firstValue(QStringLiteral(
        "SELECT C.CUSTOMER_KEY FROM CUSTOMER C WHERE C.CUSTOMER_S_USE_FLAG = '1' AND EXISTS "
        "(SELECT 1 FROM CUSTOMER_USER U WHERE U.CUSTOMER_KEY = C.CUSTOMER_KEY) ORDER BY C.CUSTOMER_KEY"));
    DataModule_PLD->wwQuery_CUSTOMER->Locate(QStringLiteral("CUSTOMER_KEY"), key);
    // Made the active window before the grid titles are refreshed and the picture is taken.
    QApplication::setActiveWindow(&screen);
    screen.wwDBGrid_CUSTOMER->RefreshTitles();
    save(screen, folder + QStringLiteral("/customer.png"));
    // Page index 1 of the address page control is the one saved as customer-secondary.png.
    screen.AddressPageControl->setCurrentIndex(1);
    save(screen, folder + QStringLiteral("/customer-secondary.png"));
}

// The vendor and agent lists sorted by name, a record some way down selected.
template <typename Screen> void recordScreen(const QString &file, const QString &keyColumn)
{
    Screen screen;
    screen.show();
    TDataSet &records = screen.MainDataSet();
    // Both screens locate the value 3 in the key column they are given.
    records.Locate(keyColumn, 3);
    QApplication::setActiveWindow(&screen);
    screen.ListGrid()->RefreshTitles();
    save(screen, file);
}

// A new species being entered from a starter template.
void speciesFromTemplate(const QString &folder)
{
    TemplateMode(TTemplateScreen::Species) = 0;
    TForm_ControlSpecies screen;
    screen.show();
    settle(200);
    // Insert comes first, then the template box is ticked, then a template is picked, in the order
    // a user would follow.
    screen.DBNavigator1->BtnClick(nbInsert);
    screen.CheckBox_UseTemplate->click();
    DBLookupCombo *list = screen.wwDBLookupCombo_Template;
    list->showPopup();
    list->hidePopup();
    const int mallard = list->findText(QStringLiteral("Mallard"));
    list->setCurrentIndex(mallard);
    // setCurrentIndex does not emit activated, which QComboBox raises only for user picks, so it
    // is emitted here to run the screen's handler.
    emit list->activated(mallard);
    // Set after the template is applied, so the new record keeps this key.
    DataModule_PLD->wwQuery_CONTROL_SPECIES->FieldByName(QStringLiteral("SPECIES_KEY"))
        .SetAsString(QStringLiteral("Gadwall"));
    save(screen, folder + QStringLiteral("/species-template.png"));
    // Cancel drops the insert, so the species is never stored.
    DataModule_PLD->wwQuery_CONTROL_SPECIES->Cancel();
}

// The measures of a pose priced per unit, its rate measure ticked.
void measureScreen(const QString &folder)
{
    TemplateMode(TTemplateScreen::Measure) = 0;
    TForm_ControlMeasure screen;
    screen.show();
    // One statement gives both keys through %1, so species and pose come from the same first row.
    const QString flagged = QStringLiteral(
        "SELECT %1 FROM CONTROL_MEASURE WHERE MEASURE_PER_RATE_FLAG = 1 ORDER BY SPECIES_KEY, POSE_KEY");
    DataModule_PLD->wwQuery_CONTROL_SPECIES->Locate(
        QStringLiteral("SPECIES_KEY"), firstValue(flagged.arg(QStringLiteral("SPECIES_KEY"))));
    DataModule_PLD->wwQuery_CONTROL_POSE->Locate(
        QStringLiteral("POSE_KEY"), firstValue(flagged.arg(QStringLiteral("POSE_KEY"))));
    save(screen, folder + QStringLiteral("/measure.png"));
}

// The receipt's picture: a stamp drawn for the occasion, stored as the shop would.
void graphicScreen(const QString &folder, const QString &pictureFolder)
{
    QImage stamp(360, 120, QImage::Format_RGB32);
    stamp.fill(Qt::white);
    QPainter painter(&stamp);
    painter.setPen(QPen(QColor(128, 0, 0), 4));
    painter.drawRoundedRect(stamp.rect().adjusted(4, 4, -4, -4), 16, 16);
    painter.setFont(QFont(QStringLiteral("Arial"), 22, QFont::Bold));
    painter.drawText(stamp.rect(), Qt::AlignCenter, QStringLiteral("Thank you!"));
    painter.end();
    // The stamp is written into the shop's home folder, and its path is stored under RECEIPT, so
    // the graphic screen lists a file that exists.
    const QString file = pictureFolder + QStringLiteral("/receipt-stamp.png");
    if (!stamp.save(file))
        throw EPelidor(QStringLiteral("cannot write ") + file);
    QSqlQuery insert(PldDatabase());
    insert.prepare(QStringLiteral("INSERT INTO CONTROL_GRAPHIC (GRAPHIC_KEY, GRAPHIC_FILENAME) VALUES (?, ?)"));
    insert.addBindValue(QStringLiteral("RECEIPT"));
    insert.addBindValue(file);
    if (!insert.exec())
        throw EDatabaseError::fromSqlError(insert.lastError(), PldDatabase().driverName(), insert.lastQuery());
    TForm_ControlGraphic screen;
    screen.show();
    save(screen, folder + QStringLiteral("/graphic.png"));
}

// The project screen over the customer screen: a priced, discounted and taxed project on
// "Main", then the "Migratory" page of a migratory bird.
void projectScreens(const QString &folder)
{
    // Created but never shown; it lives through both project shots.
    TForm_Customer customers;
    const auto showProject = [&](const QString &sql, bool migratory, const QString &file) {
        const QVariant project = firstValue(sql);
        // The customer owning the project is located before the project screen is built.
        const QVariant customer
            = firstValue(QStringLiteral("SELECT CUSTOMER_KEY FROM PROJECT WHERE PROJECT_KEY = ") + project.toString());
        DataModule_PLD->wwQuery_CUSTOMER->Locate(QStringLiteral("CUSTOMER_KEY"), customer);
        TForm_Project screen;
        screen.show();
        DataModule_PLD->wwQuery_PROJECT->Locate(QStringLiteral("PROJECT_KEY"), project);
        // Only the second shot switches page; the first is saved on the page the screen opens
        // with.
        if (migratory)
            screen.ShowPage(TProjectPage::Migratory);
        save(screen, file);
    };
    showProject(QStringLiteral("SELECT PROJECT_KEY FROM PROJECT WHERE PROJECT_DISCOUNT > 0 AND "
                               "PROJECT_SALES_TAX > 0 AND PROJECT_BASE_RATE > 0 ORDER BY PROJECT_KEY"),
        false, folder + QStringLiteral("/project.png"));
    showProject(QStringLiteral("SELECT P.PROJECT_KEY FROM PROJECT P JOIN CONTROL_SPECIES S ON S.SPECIES_KEY = "
                               "P.SPECIES_KEY WHERE S.MIGRATORY_BIRD_FLAG = 1 ORDER BY P.PROJECT_KEY"),
        true, folder + QStringLiteral("/project-migratory.png"));
}

// For screens that need nothing chosen first: shown and saved as they open.
template <typename Screen> void plainScreen(const QString &file)
{
    Screen screen;
    screen.show();
    save(screen, file);
}

// The expense file chosen: its default name in the documents folder.
void exportScreen(const QString &file)
{
    TForm_Export screen;
    screen.show();
    screen.SetExportType(TExportType::Expense);
    save(screen, file);
}

// An invoice with several lines and every kind of charge, on its Detail page.
void acquireScreen(const QString &folder)
{
    TForm_SuppliesAcquire screen;
    screen.show();
    // One statement gives both keys through %1: invoices with tax and shipping, those with the
    // most parts first, then by invoice key. Vendor and invoice therefore come from the same first
    // row.
    const QString busiest
        = QStringLiteral("SELECT %1 FROM INVOICE V WHERE V.INVOICE_TAX_AMT > 0 AND V.INVOICE_SHIPPING_AMT > 0 "
                         "ORDER BY (SELECT COUNT(*) FROM INVOICE_PART P WHERE P.VENDOR_KEY = V.VENDOR_KEY "
                         "AND P.INVOICE_KEY = V.INVOICE_KEY) DESC, V.INVOICE_KEY");
    // The vendor is located before the invoice, matching the order the keys are read.
    DataModule_PLD->wwQuery_VENDOR->Locate(
        QStringLiteral("VENDOR_KEY"), firstValue(busiest.arg(QStringLiteral("V.VENDOR_KEY"))));
    DataModule_PLD->wwQuery_INVOICE->Locate(
        QStringLiteral("INVOICE_KEY"), firstValue(busiest.arg(QStringLiteral("V.INVOICE_KEY"))));
    QApplication::setActiveWindow(&screen);
    screen.SelectPage(TForm_SuppliesAcquire::DetailPage);
    save(screen, folder + QStringLiteral("/supplies-acquire.png"));
}

// A customer with four projects, every outstanding amount applied.
void customerPaymentScreen(const QString &file)
{
    TForm_Customer customer;
    customer.show();
    // Customers with exactly four projects, those with more positive outstanding balances first,
    // then by key. For example, a customer with three such projects comes before one with two.
    const QVariant key = firstValue(
        QStringLiteral("SELECT CUSTOMER_KEY FROM PROJECT GROUP BY CUSTOMER_KEY HAVING COUNT(*) = 4 "
                       "ORDER BY SUM(CASE WHEN PROJECT_BALANCE_OUTSTANDING > 0 THEN 1 ELSE 0 END) DESC, CUSTOMER_KEY"));
    DataModule_PLD->wwQuery_CUSTOMER->Locate(QStringLiteral("CUSTOMER_KEY"), key);
    // The payment screen is given the customer screen and opens for the customer located above.
    TForm_CustomerPayment screen(&customer);
    screen.show();
    settle(200);
    // Clicked after 200 ms of events, then saved with every outstanding amount applied.
    screen.Button_ApplyAll->click();
    save(screen, file);
}

// A payment being typed on the project's "Payment" page: the status line and navigator
// follow the payment.
void paymentInsertScreen(const QString &file)
{
    TForm_Customer customers;
    // The project with the most payments, the lowest key first among ties.
    const QVariant project = firstValue(QStringLiteral(
        "SELECT PROJECT_KEY FROM PROJECT_PAYMENT GROUP BY PROJECT_KEY ORDER BY COUNT(*) DESC, PROJECT_KEY"));
    DataModule_PLD->wwQuery_CUSTOMER->Locate(QStringLiteral("CUSTOMER_KEY"),
        firstValue(QStringLiteral("SELECT CUSTOMER_KEY FROM PROJECT WHERE PROJECT_KEY = ") + project.toString()));
    TForm_Project screen;
    screen.show();
    DataModule_PLD->wwQuery_PROJECT->Locate(QStringLiteral("PROJECT_KEY"), project);
    screen.ShowPage(TProjectPage::Payment);
    settle(200);
    // Insert puts the payment query into insert mode, two fields are filled, and Cancel after the
    // shot discards the row.
    screen.DBNavigator1->BtnClick(nbInsert);
    TDataSet &payments = *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
    payments.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(75);
    payments.FieldByName(QStringLiteral("EXPAND_CHAR10")).SetAsString(QStringLiteral("Check"));
    save(screen, file);
    payments.Cancel();
}

// Every box answered as a user clicking its first button would.
class AnsweringOk : public DialogService
{
public:
    Answer message(Kind, const QString &, const QString &, Buttons buttons) override
    {
        // Yes for any box offering Yes/No or Yes/No/Cancel, Ok for every other. For example, a
        // Yes/No/Cancel question gets Yes. The file and folder choosers return an empty string.
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
};

// The progress window at the end of a backup of the generated shop.
void backupStatusScreen(const QString &file, const QString &media)
{
    AnsweringOk answers;
    // The service in place before is kept and restored at the end.
    DialogService *previous = SetDialogs(&answers);
    // The only backup place offered is the given media folder under the shop's home.
    SetBackupPlacesSource([media] { return QList<TBackupPlace> {{QStringLiteral("Backup folder"), media}}; });
    bool saved = false;
    QTimer watcher;
    // Polls every 50 ms. Once the status window exists and reports Finished, it is saved a single
    // time and its Abort button is clicked; saved blocks any further save.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (saved || !Form_Status || !Form_Status->Finished)
            return;
        saved = true;
        save(*Form_Status, file);
        Form_Status->AbortButton->click();
    });
    watcher.start(50);
    {
        TForm_Backup screen;
        screen.show();
        settle(200);
        screen.Buttons.BitBtn_Ok->click();
    }
    SetBackupPlacesSource({});
    SetDialogs(previous);
    // Without a finished status window, no picture was written, so the run fails.
    if (!saved)
        throw EPelidor(QStringLiteral("the backup did not finish"));
}

// Report screens with a few rows chosen, the list sorted by a name.
void reportScreen(int code, const QString &file, const QString &sortField, int selected)
{
    TForm_ReportSelection screen(ReportSelectionMember(code));
    screen.show();
    QApplication::setActiveWindow(&screen);
    settle(100);
    // Sorting comes before selecting, so the picked rows are positions in the sorted list.
    if (!sortField.isEmpty())
        screen.wwDBGrid1TitleButtonClick(sortField);
    // Picks rows 1, 3, 5 and so on. With selected 3, that is rows 1, 3 and 5.
    for (int row = 0; row < selected; ++row)
        screen.wwDBGrid1->selectionModel()->select(
            screen.wwDBGrid1->model()->index(row * 2 + 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    save(screen, file);
}

void reportScreens(const QString &folder)
{
    reportScreen(
        ReportCode_Income, folder + QStringLiteral("/report-income.png"), QStringLiteral("CUSTOMER_LAST_NAME_KEY"), 3);
    reportScreen(ReportCode_TaxExpense, folder + QStringLiteral("/report-taxexpense.png"), QString(), 2);
    reportScreen(ReportCode_MailingLabels, folder + QStringLiteral("/report-mailinglabel.png"),
        QStringLiteral("CUSTOMER_LAST_NAME_KEY"), 2);
    reportScreen(ReportCode_Envelopes, folder + QStringLiteral("/report-envelopes.png"), QString(), 1);
    reportScreen(ReportCode_InvoiceBilling, folder + QStringLiteral("/report-invoicebilling.png"),
        QStringLiteral("CUSTOMER_LAST_NAME_KEY"), 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Exactly one extra argument selects a mode. Any other second argument, or more arguments,
    // prints the usage and returns 2.
    const bool reportsOnly = argc == 3 && QLatin1String(argv[2]) == QLatin1String("reports");
    const bool printouts = argc == 3 && QLatin1String(argv[2]) == QLatin1String("printouts");
    const bool firstStart = argc == 3 && QLatin1String(argv[2]) == QLatin1String("first-start");
    if (argc != 2 && !reportsOnly && !printouts && !firstStart) {
        std::cerr << "usage: pelidor-screenshots <folder> [reports | printouts | first-start]\n";
        return 2;
    }
    // Converted from the local 8-bit encoding, then created along with its parents.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    try {
        // Set before any screen exists, so numbers and dates in every picture read as US English.
        ApplyLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // first-start builds its own empty home, so it runs without the generated Shop.
        if (firstStart) {
            FirstStartShot(folder + QStringLiteral("/first-start.png"));
            return 0;
        }
        // The shop lives until main returns and serves the report, printout and full runs alike.
        Shop shop;
        if (reportsOnly) {
            reportScreens(folder);
            return 0;
        }
        if (printouts) {
            PrintoutPdfs(folder);
            return 0;
        }
        customerScreen(folder);
        recordScreen<TForm_Vendor>(folder + QStringLiteral("/vendor.png"), QStringLiteral("VENDOR_KEY"));
        recordScreen<TForm_Commission>(folder + QStringLiteral("/commission.png"), QStringLiteral("COMMISSION_KEY"));
        plainScreen<TForm_ControlUserCustomer>(folder + QStringLiteral("/userfields.png"));
        plainScreen<TForm_ControlTaxCategory>(folder + QStringLiteral("/taxcategory.png"));
        plainScreen<TForm_ControlBusiness>(folder + QStringLiteral("/business.png"));
        plainScreen<TForm_ApplicationNotes>(folder + QStringLiteral("/notepad.png"));
        speciesFromTemplate(folder);
        measureScreen(folder);
        exportScreen(folder + QStringLiteral("/export.png"));
        // The local save is passed as the save function, so these shots wait and write like the
        // rest.
        ProjectListPagesShots(folder, save);
        // The stamp picture is written into the shop's temporary home, not into the output folder.
        graphicScreen(folder, shop.home.path());
        projectScreens(folder);
        plainScreen<TForm_SuppliesOnHand>(folder + QStringLiteral("/supplies-on-hand.png"));
        acquireScreen(folder);
        customerPaymentScreen(folder + QStringLiteral("/customerpayment.png"));
        paymentInsertScreen(folder + QStringLiteral("/project-payment-insert.png"));
        plainScreen<TForm_Backup>(folder + QStringLiteral("/backup.png"));
        // The backup is written to a media folder inside the temporary home.
        backupStatusScreen(folder + QStringLiteral("/backup-status.png"), shop.home.path() + QStringLiteral("/media"));
        reportScreens(folder);
    } catch (const std::exception &e) {
        std::cerr << exceptionMessage(e).toStdString() << '\n';
        return 1;
    }
    return 0;
}
