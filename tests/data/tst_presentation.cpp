// How datasets are dressed for their screens, on a real database of each dialect: grid
// order, labels, widths, number formats, permitted ranges, the datasets shown on other
// screens, report selection codes, and numbers under a comma decimal character.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/DatabaseError.h"
#include "data/FieldPresentation.h"
#include "data/Money.h"
#include "data/ScreenPresentation.h"
#include "data/TextTableDataSet.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dataset_test;

namespace {

// DATETIME_KEY is selected third, which paymentGridShowsAmountFirst checks before the presentation
// moves it.
const QString PaymentSql = QStringLiteral(
    "SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT "
    "FROM PROJECT_PAYMENT ORDER BY DATETIME_KEY");

// Sets the program-wide DecimalCharacter for a scope and restores the saved one in its destructor,
// so a check that fails and returns early still puts it back.
class DecimalCharacterScope
{
public:
    // std::exchange installs the new character and hands back the old one for m_saved in a single
    // step.
    explicit DecimalCharacterScope(const QString &decimal) : m_saved(std::exchange(DecimalCharacter, decimal)) { }
    ~DecimalCharacterScope() { DecimalCharacter = m_saved; }

private:
    QString m_saved;
};

QStringList labels(const QList<TField *> &fields)
{
    QStringList result;
    for (const TField *field : fields)
        result << field->DisplayLabel();
    return result;
}

QStringList visibleLabels(const TDataSet &dataSet)
{
    // The labels are compared as an ordered list, so every check built on this also fixes the grid
    // order.
    return labels(dataSet.VisibleFields());
}

bool seedProjectRows()
{
    // One customer with one project, one cash payment of 25 and one measurement of 3; the chain
    // stops at the first failing step, and rangesRefuseValuesOutside expects these as the stored
    // values.
    return addCustomer(1, QStringLiteral("Archer")) && addProject(1, 1)
        && run(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                              "PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) "
                              "VALUES (1, 1, '2024-03-10T14:30:00', 'Payment', 'Cash', 25)"))
        && run(QStringLiteral("INSERT INTO PROJECT_MEASURE (CUSTOMER_KEY, PROJECT_KEY, MEASURE_KEY, "
                              "PROJECT_MEASURE_VALUE, PROJECT_MEASURE_UNIT) VALUES (1, 1, 'Spread', 3, 'in')"));
}

// The table or view behind a dataset of the catalogue.
QString sourceOf(const QString &dataSetName)
{
    // The two selection views have dataset names unlike their view names; for any other dataset,
    // the name minus wwQuery_ is the table, e.g. wwQuery_PROJECT_PAYMENT reads PROJECT_PAYMENT.
    if (dataSetName == QLatin1String("wwQuery_VIEW_CUSTOMER_PROJECT"))
        return QStringLiteral("CUSTOMER_PROJECT_SELECTION_VIEW");
    if (dataSetName == QLatin1String("wwQuery_VIEW_VENDOR_SUPPLIES"))
        return QStringLiteral("VENDOR_SUPPLIES_SELECTION_VIEW");
    return dataSetName.mid(QStringLiteral("wwQuery_").size());
}

// The layouts the program writes for its text tables.
TextTableSchema textTableLayout(const QString &dataSetName)
{
    // ASCII_CUSTOMER_PAYMENT gets its own numeric layout; names containing VENDOR or COMMISSION
    // get upper-case name and value columns, and every other name gets the same columns in lower
    // case.
    TextTableSchema schema;
    if (dataSetName == QLatin1String("wwTable_ASCII_CUSTOMER_PAYMENT")) {
        schema.add("ProjectKey", TextTableField::LongInt, 8)
            .add("ProjectTotal", TextTableField::Float, 10, 2, 3)
            .add("ProjectOutstanding", TextTableField::Float, 10, 2, 3)
            .add("ProjectApplyAmt", TextTableField::Float, 10, 2, 3)
            .add("ProjectApplyFlag", TextTableField::LongInt, 1);
    } else if (dataSetName.contains(QLatin1String("VENDOR")) || dataSetName.contains(QLatin1String("COMMISSION"))) {
        schema.add("FIELDNAMEKEY", TextTableField::Char, 20).add("FIELDVALUE", TextTableField::Char, 30);
    } else {
        schema.add("fieldnamekey", TextTableField::Char, 20).add("fieldvalue", TextTableField::Char, 30);
    }
    return schema;
}

std::unique_ptr<TDataSet> openFor(const ScreenPresentation &presentation, const QString &folder)
{
    // wwTable_ datasets are text tables, created empty in the given folder under the name
    // PRESENTED; the rest are queries selecting every column of their table or view.
    if (presentation.dataSet.startsWith(QLatin1String("wwTable_"))) {
        auto table = std::make_unique<TTextTableDataSet>(presentation.dataSet);
        table->SetFolder(folder);
        table->SetTableName(QStringLiteral("PRESENTED"));
        table->CreateTable(textTableLayout(presentation.dataSet));
        table->Open();
        return table;
    }
    auto query
        = makeQuery(presentation.dataSet, QStringLiteral("SELECT * FROM ") + sourceOf(presentation.dataSet), false);
    query->Open();
    return query;
}

// Checks every attribute a look asks for; returns an empty text when all hold.
QString mismatch(const TDataSet &dataSet, const FieldLook &look)
{
    // The checks run in order and the first failure is returned, naming the column; width, format
    // and range are checked only when the look asks (width above 0, decimals 0 or more, limited
    // set).
    const TField *field = dataSet.FindField(look.column);
    if (!field)
        return look.column + QStringLiteral(" is missing");
    if (field->DisplayLabel() != look.label)
        return look.column + QStringLiteral(" is labelled ") + field->DisplayLabel();
    if (look.width > 0 && field->DisplayWidth() != look.width)
        return look.column + QStringLiteral(" has width %1").arg(field->DisplayWidth());
    if (look.decimals >= 0 && field->DisplayFormat() != NumericDisplayFormat(look.decimals))
        return look.column + QStringLiteral(" has format ") + field->DisplayFormat();
    if (look.limited && (field->MinValue() != look.minimum || field->MaxValue() != look.maximum))
        return look.column + QStringLiteral(" has range %1..%2").arg(field->MinValue()).arg(field->MaxValue());
    return QString();
}

} // namespace

class TestPresentation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paymentGridShowsAmountFirst();
    void rangesRefuseValuesOutside_data();
    void rangesRefuseValuesOutside();
    void salesTaxShowsThreeDecimals_data();
    void salesTaxShowsThreeDecimals();
    void speciesShowsOneColumnOnOtherScreens();
    void reportSelectionCodes_data();
    void reportSelectionCodes();
    void commaDecimalCharacter();
    void lookupNameShownWhenPresent();
    void everyPresentationFitsItsColumns();
    void missingColumnIsReported();
    void routinesTraceUnderTheirNames();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

void TestPresentation::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
}

void TestPresentation::cleanup()
{
    // A new home and database are made before each test; the database is released before the home
    // it was built on.
    m_db.reset();
    m_home.reset();
}

void TestPresentation::paymentGridShowsAmountFirst()
{
    QVERIFY(seedProjectRows());
    auto payments = makeQuery(QStringLiteral("wwQuery_PROJECT_PAYMENT"), PaymentSql, true);
    payments->Open();
    // Before the presentation is applied, the query keeps its SELECT order, with DATETIME_KEY at
    // index 2.
    QCOMPARE(payments->Fields(2)->FieldName(), QStringLiteral("DATETIME_KEY"));

    // Applying the presentation reorders the fields as well as labelling them: afterwards the
    // amount is at index 0 and DATETIME_KEY at index 3.
    QVERIFY(ApplyScreenPresentation(*payments, 3100));

    QCOMPARE(visibleLabels(*payments),
        QStringList({QStringLiteral("Amount"), QStringLiteral("Method"), QStringLiteral("Description"),
            QStringLiteral("Date Time")}));
    QCOMPARE(payments->Fields(0)->FieldName(), QStringLiteral("PROJECT_PAYMENT_AMOUNT"));
    QCOMPARE(payments->Fields(3)->FieldName(), QStringLiteral("DATETIME_KEY"));
    const TField &amount = payments->FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT"));
    QCOMPARE(amount.DisplayWidth(), 12);
    // The stored 25 shows with two decimals.
    QCOMPARE(amount.DisplayText(), QStringLiteral("25.00"));
    QCOMPARE(payments->FieldByName(QStringLiteral("DATETIME_KEY")).DisplayWidth(), 20);
    // Fields the screen does not name stay hidden under their column names.
    const TField &customer = payments->FieldByName(QStringLiteral("CUSTOMER_KEY"));
    QVERIFY(!customer.Visible());
    QCOMPARE(customer.DisplayLabel(), QStringLiteral("CUSTOMER_KEY"));
}

void TestPresentation::rangesRefuseValuesOutside_data()
{
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("typed");
    QTest::addColumn<bool>("accepted");

    const QString payment = QStringLiteral("wwQuery_PROJECT_PAYMENT");
    const QString measure = QStringLiteral("wwQuery_PROJECT_MEASURE");
    const QString measureSql = QStringLiteral("SELECT * FROM PROJECT_MEASURE");
    const QString amount = QStringLiteral("PROJECT_PAYMENT_AMOUNT");
    const QString value = QStringLiteral("PROJECT_MEASURE_VALUE");
    // Payments are bounded by 0 and 9999999.99, while measurements accept -5 but not -100000;
    // stored is the seeded value expected back after a refusal.
    QTest::newRow("payment of -5 refused") << payment << PaymentSql << amount << 25.0 << -5.0 << false;
    QTest::newRow("payment of 0 accepted") << payment << PaymentSql << amount << 25.0 << 0.0 << true;
    QTest::newRow("payment at the maximum") << payment << PaymentSql << amount << 25.0 << 9999999.99 << true;
    QTest::newRow("payment above the maximum") << payment << PaymentSql << amount << 25.0 << 10000000.0 << false;
    QTest::newRow("measurement of -5 accepted") << measure << measureSql << value << 3.0 << -5.0 << true;
    QTest::newRow("measurement below the minimum") << measure << measureSql << value << 3.0 << -100000.0 << false;
}

void TestPresentation::rangesRefuseValuesOutside()
{
    QFETCH(QString, dataSet);
    QFETCH(QString, sql);
    QFETCH(QString, column);
    QFETCH(double, stored);
    QFETCH(double, typed);
    QFETCH(bool, accepted);
    QVERIFY(seedProjectRows());
    auto query = makeQuery(dataSet, sql, true);
    query->Open();
    QVERIFY(ApplyScreenPresentation(*query, 3100));
    TField &field = query->FieldByName(column);

    query->Edit();
    // A refused value throws from SetAsFloat; an empty message is taken to mean the value was
    // accepted.
    const QString refusal = thrownMessage([&] { field.SetAsFloat(typed); });
    QCOMPARE(refusal.isEmpty(), accepted);
    if (!accepted)
        QVERIFY2(refusal.contains(field.DisplayLabel()), qPrintable(refusal));
    // After a refusal the field keeps the seeded value; Post writes whatever value stands, and the
    // query below, over the single seeded row, confirms that value reached the table.
    QCOMPARE(field.AsFloat(), accepted ? typed : stored);
    query->Post();

    const QString table = dataSet.mid(QStringLiteral("wwQuery_").size());
    QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).toDouble(), accepted ? typed : stored);
}

void TestPresentation::salesTaxShowsThreeDecimals_data()
{
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("column");

    // Both screens are expected to label the tax Sales Tax, keep it out of the grid and show three
    // decimals; each row seeds a tax of 7.25.
    QTest::newRow("project") << QStringLiteral("wwQuery_PROJECT")
                             << QStringLiteral("UPDATE PROJECT SET PROJECT_SALES_TAX = 7.25") << 3100
                             << QStringLiteral("PROJECT_SALES_TAX");
    QTest::newRow("business") << QStringLiteral("wwQuery_CONTROL_BUSINESS")
                              << QStringLiteral("INSERT INTO CONTROL_BUSINESS (BUSINESS_NAME, BUSINESS_SALESTAX) "
                                                "VALUES ('Pelt & Pine', 7.25)")
                              << 1500 << QStringLiteral("BUSINESS_SALESTAX");
}

void TestPresentation::salesTaxShowsThreeDecimals()
{
    QFETCH(QString, dataSet);
    QFETCH(QString, seed);
    QFETCH(int, screen);
    QFETCH(QString, column);
    QVERIFY(seedProjectRows());
    QVERIFY(run(seed));
    // mid(8) drops the eight characters of wwQuery_, leaving the table name.
    auto query = makeQuery(dataSet, QStringLiteral("SELECT * FROM ") + dataSet.mid(8), true);
    query->Open();

    QVERIFY(ApplyScreenPresentation(*query, screen));

    TField &tax = query->FieldByName(column);
    QCOMPARE(tax.DisplayLabel(), QStringLiteral("Sales Tax"));
    QVERIFY(!tax.Visible()); // an edit box shows it
    QCOMPARE(tax.DisplayText(), QStringLiteral("7.250"));
    query->Edit();
    // 1000 is refused but 999.999 is accepted and shown with all three decimals.
    QVERIFY(!thrownMessage([&] { tax.SetAsFloat(1000); }).isEmpty());
    tax.SetAsFloat(999.999);
    QCOMPARE(tax.DisplayText(), QStringLiteral("999.999"));
}

void TestPresentation::speciesShowsOneColumnOnOtherScreens()
{
    QVERIFY(
        run(QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES ('Mallard', 1)")));
    auto species = makeQuery(QStringLiteral("wwQuery_CONTROL_SPECIES"),
        QStringLiteral("SELECT * FROM CONTROL_SPECIES ORDER BY SPECIES_KEY"), false);
    // Screen 1025 shows both columns, while 1050 and 1200 show only the key.
    const QStringList both {QStringLiteral("Species"), QStringLiteral("Migratory Bird")};
    const QStringList keyOnly {QStringLiteral("Species")};

    species->Open();
    QVERIFY(ApplyScreenPresentation(*species, 1025));
    QCOMPARE(visibleLabels(*species), both);

    // Reopened for the pose screen, as that screen does.
    species->Close();
    species->Open();
    QVERIFY(ApplyScreenPresentation(*species, 1050));
    QCOMPARE(visibleLabels(*species), keyOnly);

    // Dressed again without a reopen, nothing of the other screen is left visible.
    QVERIFY(ApplyScreenPresentation(*species, 1025));
    QVERIFY(ApplyScreenPresentation(*species, 1200));
    QCOMPARE(visibleLabels(*species), keyOnly);
}

void TestPresentation::reportSelectionCodes_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QStringList>("shown"); // empty: left untouched

    // The project codes add the project columns to the customer ones, 8106 shows only the customer
    // columns, and the remaining codes, 2000 included, leave the view alone and make
    // ApplyScreenPresentation return false.
    const QStringList customers {QStringLiteral("Customer"), QStringLiteral("Last Name"), QStringLiteral("First Name")};
    const QStringList projects = customers
        + QStringList {
            QStringLiteral("Project"), QStringLiteral("Species"), QStringLiteral("Pose"), QStringLiteral("Action")};
    for (int code : {8101, 8105, 8115, 8117, 8118, 8120, 8122})
        QTest::addRow("%d shows projects", code) << code << projects;
    QTest::newRow("8106 mailing labels") << 8106 << customers;
    for (int code : {8100, 8107, 8110, 8114, 8116, 8119, 8123, 2000})
        QTest::addRow("%d leaves it", code) << code << QStringList();
}

void TestPresentation::reportSelectionCodes()
{
    QFETCH(int, screen);
    QFETCH(QStringList, shown);
    QVERIFY(seedProjectRows());
    auto view = makeQuery(QStringLiteral("wwQuery_VIEW_CUSTOMER_PROJECT"),
        QStringLiteral("SELECT * FROM CUSTOMER_PROJECT_SELECTION_VIEW"), false);
    view->Open();

    QCOMPARE(ApplyScreenPresentation(*view, screen), !shown.isEmpty());

    if (shown.isEmpty()) {
        // Left untouched means every field stays visible, labelled with its column name, in the
        // view's own column order.
        QCOMPARE(view->VisibleFields().size(), view->FieldCount());
        QCOMPARE(visibleLabels(*view), FindView(QStringLiteral("CUSTOMER_PROJECT_SELECTION_VIEW"))->columnNames());
        return;
    }
    QCOMPARE(visibleLabels(*view), shown);
    // Every code that shows the view is expected to give these three widths.
    QCOMPARE(view->FieldByName(QStringLiteral("CUSTOMER_KEY")).DisplayWidth(), 8);
    QCOMPARE(view->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).DisplayWidth(), 16);
    QCOMPARE(view->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).DisplayWidth(), 10);
}

void TestPresentation::commaDecimalCharacter()
{
    // The scope restores the decimal character however the test ends.
    const DecimalCharacterScope comma(QStringLiteral(","));
    QVERIFY(seedProjectRows());
    QVERIFY(run(QStringLiteral("UPDATE PROJECT_PAYMENT SET PROJECT_PAYMENT_AMOUNT = 1234.5")));
    QVERIFY(run(QStringLiteral("UPDATE PROJECT SET PROJECT_SALES_TAX = 7.25")));
    auto payments = makeQuery(QStringLiteral("wwQuery_PROJECT_PAYMENT"), PaymentSql, true);
    auto projects = makeQuery(QStringLiteral("wwQuery_PROJECT"), QStringLiteral("SELECT * FROM PROJECT"), true);
    payments->Open();
    projects->Open();
    QVERIFY(ApplyScreenPresentation(*payments, 3100));
    QVERIFY(ApplyScreenPresentation(*projects, 3100));

    TField &amount = payments->FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT"));
    // 1234.5 must show as 1234,50, with nothing between the thousands.
    QCOMPARE(amount.DisplayText(), QStringLiteral("1234,50")); // no thousands separator crept in
    QCOMPARE(projects->FieldByName(QStringLiteral("PROJECT_SALES_TAX")).DisplayText(), QStringLiteral("7,250"));
    // The format still reads as two decimals to whatever rounds by it.
    QCOMPARE(RoundByFormat(amount.DisplayFormat(), 2.675), 2.68);

    payments->Edit();
    // Typed text uses the comma too: 12,5 is read as 12.5, and -5,00 is refused by the range,
    // leaving 12.5.
    amount.SetAsString(QStringLiteral("12,5"));
    QCOMPARE(amount.DisplayText(), QStringLiteral("12,50"));
    QVERIFY(!thrownMessage([&] { amount.SetAsString(QStringLiteral("-5,00")); }).isEmpty());
    QCOMPARE(amount.AsFloat(), 12.5);
}

void TestPresentation::lookupNameShownWhenPresent()
{
    QVERIFY(seedProjectRows());
    // Commission 7 is linked to the project so that the lookup below has a name to show.
    QVERIFY(
        run(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (7, 'Hunt Guide')")));
    QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, "
                               "PROJECT_COMMISSION_PERCENT, PROJECT_COMMISSION_RATE) VALUES (1, 1, 7, 5, 0)")));
    auto agents = makeQuery(QStringLiteral("wwQuery_COMMISSION"), QStringLiteral("SELECT * FROM COMMISSION"), false);
    agents->Open();
    const QString sql = QStringLiteral("SELECT * FROM PROJECT_COMMISSION");

    auto plain = makeQuery(QStringLiteral("wwQuery_PROJECT_COMMISSION"), sql, false);
    plain->Open();
    QVERIFY(ApplyScreenPresentation(*plain, 3100));
    // Without the lookup field the Name column is skipped and only the two numbers are shown.
    QCOMPARE(visibleLabels(*plain), QStringList({QStringLiteral("Percent"), QStringLiteral("Fixed Rate")}));

    auto withName = makeQuery(QStringLiteral("wwQuery_PROJECT_COMMISSION"), sql, false);
    // COMMISSION_NAME matches this row's COMMISSION_KEY against the agents dataset and takes its
    // COMMISSION_NAME_KEY.
    withName->AddLookupField(QStringLiteral("COMMISSION_NAME"), TFieldKind::Text, QStringLiteral("COMMISSION_KEY"),
        agents.get(), QStringLiteral("COMMISSION_KEY"), QStringLiteral("COMMISSION_NAME_KEY"));
    withName->Open();
    QVERIFY(ApplyScreenPresentation(*withName, 3100));
    QCOMPARE(visibleLabels(*withName),
        QStringList({QStringLiteral("Name"), QStringLiteral("Percent"), QStringLiteral("Fixed Rate")}));
    const TField &name = withName->FieldByName(QStringLiteral("COMMISSION_NAME"));
    // The name is given width 44, and the percent of 5 shows as 5.00.
    QCOMPARE(name.DisplayWidth(), 44);
    QCOMPARE(name.DisplayText(), QStringLiteral("Hunt Guide"));
    QCOMPARE(withName->FieldByName(QStringLiteral("PROJECT_COMMISSION_PERCENT")).DisplayText(), QStringLiteral("5.00"));
}

// Every presentation against the real columns of its table, view or text table: each
// named column exists, the grid shows exactly the listed ones in order, and every label,
// width, format and range is set.
void TestPresentation::everyPresentationFitsItsColumns()
{
    QTemporaryDir folder;
    for (const ScreenPresentation &presentation : ScreenPresentations()) {
        // The first listed screen is used, or 2100 when none is listed; where names the dataset
        // and screen in failure messages.
        const int screen = presentation.screens.value(0, 2100);
        const QString where = presentation.dataSet + QStringLiteral(" on %1").arg(screen);
        // Text tables go into the temporary folder, which QTemporaryDir removes when the test
        // ends.
        std::unique_ptr<TDataSet> dataSet = openFor(presentation, folder.path());

        QVERIFY2(ApplyScreenPresentation(*dataSet, screen), qPrintable(where));

        QStringList expected;
        for (const FieldLook &look : presentation.shown) {
            // Looks marked ifPresent are skipped when their column is absent, so they are neither
            // expected in the grid nor checked.
            if (look.ifPresent && !dataSet->FindField(look.column))
                continue;
            expected << look.label;
            // The failure text calls mismatch again only to say what differs.
            QVERIFY2(mismatch(*dataSet, look).isEmpty(),
                qPrintable(where + QStringLiteral(": ") + mismatch(*dataSet, look)));
        }
        QVERIFY2(visibleLabels(*dataSet) == expected, qPrintable(where));
        // Beyond matching labels, the shown fields must come first among the dataset's fields, in
        // the listed order.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(dataSet->Fields(i)->DisplayLabel(), expected.at(i));
        // Labelled looks get every attribute set but must stay out of the grid.
        for (const FieldLook &look : presentation.labelled) {
            QVERIFY2(mismatch(*dataSet, look).isEmpty(),
                qPrintable(where + QStringLiteral(": ") + mismatch(*dataSet, look)));
            QVERIFY2(
                !dataSet->FindField(look.column)->Visible(), qPrintable(where + QStringLiteral(": ") + look.column));
        }
    }
}

void TestPresentation::missingColumnIsReported()
{
    // Only CUSTOMER_KEY is selected, so applying screen 2000 must throw a message naming the
    // absent CUSTOMER_LAST_NAME_KEY.
    auto narrow
        = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), QStringLiteral("SELECT CUSTOMER_KEY FROM CUSTOMER"), false);
    narrow->Open();

    const QString applied = thrownMessage([&] { ApplyScreenPresentation(*narrow, 2000); });
    QVERIFY2(applied.contains(QStringLiteral("CUSTOMER_LAST_NAME_KEY")), qPrintable(applied));
    const QString labelled = thrownMessage(
        [&] { wwQueryDisplayName(*narrow, QStringLiteral("NO_SUCH_COLUMN"), QStringLiteral("Nothing")); });
    QVERIFY2(labelled.contains(QStringLiteral("NO_SUCH_COLUMN")), qPrintable(labelled));
}

void TestPresentation::routinesTraceUnderTheirNames()
{
    QTemporaryDir folder;
    // This layout gives a numeric ProjectTotal column to dress.
    TTextTableDataSet table(QStringLiteral("wwTable_ASCII_CUSTOMER_PAYMENT"));
    table.SetFolder(folder.path());
    table.SetTableName(QStringLiteral("CUSTPAYTABLE"));
    table.CreateTable(textTableLayout(table.Name()));
    table.Open();
    // A debug module started with /DEBUG is installed globally so each routine's entry is traced;
    // it is unset before the comparisons, while debug is still alive.
    TDataModule_Debug debug({QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = &debug;
    const QString total = QStringLiteral("ProjectTotal");

    wwQueryDisplayName(table, total, QStringLiteral("Total"));
    wwQueryDisplayWidth(table, total, 9);
    wwQueryDisplayNumericFormat(table, total, 2);
    wwQuerySetNumericLimits(table, total, 0, 99);
    // The wwTable routines run after the wwQuery ones on the same field, so their label, width 10
    // and format 0.000 win, while the maximum of 99 stays.
    wwTableDisplayName(table, total, QStringLiteral("Total Amt"));
    wwTableDisplayWidth(table, total, 10);
    wwTableDisplayNumericFormat(table, total, 3);

    QStringList entered;
    for (const QString &line : debug.qivDebugBox1()->Lines()) {
        // Entry lines start with BEGIN; mid(5) drops that word and trimming leaves the routine
        // name.
        if (line.startsWith(QLatin1String("BEGIN")))
            entered << line.mid(5).trimmed();
    }
    DataModule_Debug = nullptr;
    // The seven routines must each log one entry, in call order, under the TDataModule_PLD name.
    QCOMPARE(entered,
        QStringList({QStringLiteral("TDataModule_PLD.wwQueryDisplayName"),
            QStringLiteral("TDataModule_PLD.wwQueryDisplayWidth"),
            QStringLiteral("TDataModule_PLD.wwQueryDisplayNumericFormat"),
            QStringLiteral("TDataModule_PLD.wwQuerySetNumericLimits"),
            QStringLiteral("TDataModule_PLD.wwTableDisplayName"), QStringLiteral("TDataModule_PLD.wwTableDisplayWidth"),
            QStringLiteral("TDataModule_PLD.wwTableDisplayNumericFormat")}));
    const TField &field = table.FieldByName(total);
    QCOMPARE(field.DisplayLabel(), QStringLiteral("Total Amt"));
    QCOMPARE(field.DisplayWidth(), 10);
    QCOMPARE(field.DisplayFormat(), QStringLiteral("0.000"));
    QCOMPARE(field.MaxValue(), 99.0);
}

QTEST_GUILESS_MAIN(TestPresentation)
#include "tst_presentation.moc"
