// Two workstations on one database: two data modules, each with its own program home
// (and so its own DATA/ with its text tables), on two connections to the same database.
// Each case changes one customer (or project) from both after both have read it: every
// change is either merged or refused with the message, never lost unseen.

#include "ShopFixture.h"
#include "TestSql.h"

#include "data/DataFolder.h"
#include "data/DatabaseError.h"
#include "data/TextTable.h"
#include "data/UserFieldTable.h"
#include "records/Customer.h"
#include "records/CustomerRules.h"

#include <QDir>
#include <QtTest>

namespace {

constexpr int CustomerScreenCode = 2000;
const QString Conflict
    = QStringLiteral("The record was changed by another user. It has been read again; make your change once more.");

// One workstation: its home, its connection and its data module. Only one is "at the
// keyboard" at a time: use() points the program-wide values at it.
class Workstation
{
public:
    Workstation(const QString &connection, TDataModule_PLD *module, const QString &home)
        : m_connection(connection), m_home(home), m_module(module)
    { }

    void use() const
    {
        DataModule_PLD = m_module;
        ProgramPath = m_home;
        SetDataFolder(m_home + QStringLiteral("DATA/"));
        CurrentScreenCode = CustomerScreenCode;
    }

    // Opens the customers and their user fields as the Customer screen does, on the
    // customer of that key.
    void openCustomer(int key) const
    {
        use();
        AttachCustomerRules(*m_module);
        TUserFieldTable &userFields = CustomerUserTable();
        userFields.SetEnabled(false);
        userFields.GenerateTextScheme();
        m_module->wwQueryOpen(*m_module->wwQuery_CUSTOMER, TForm_Customer::SortedSql(0));
        m_module->wwQueryOpen(*m_module->wwQuery_CONTROL_USER_CUSTOMER,
            QStringLiteral(
                "SELECT USER_CUSTOMER_DEFINE_KEY FROM CONTROL_USER_CUSTOMER ORDER BY USER_CUSTOMER_DEFINE_KEY"));
        m_module->wwQueryOpen(*m_module->wwQuery_CUSTOMER_USER,
            QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY FROM CUSTOMER_USER "
                           "WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY CUSTOMER_USER_ID_KEY"));
        QVERIFY(customer().Locate(QStringLiteral("CUSTOMER_KEY"), key));
        userFields.SetEnabled(true);
        userFields.GenerateTextData();
    }

    TDataSet &customer() const { return *m_module->wwQuery_CUSTOMER; }
    TDataSet &userLines() const { return *m_module->wwTable_ASCII_CUSTOMER_USER; }
    QString shown(const QString &column) const { return customer().FieldByName(column).AsString(); }

    // Types into a column of the customer.
    void type(const QString &column, const QString &value) const
    {
        use();
        if (customer().State() == dsBrowse)
            customer().Edit();
        customer().FieldByName(column).SetAsString(value);
    }

    // Types a value on the user-field line of that name, as the grid does.
    void typeUserField(const QString &name, const QString &value) const
    {
        use();
        TDataSet &lines = userLines();
        QVERIFY2(lines.Locate(lines.Fields(0)->FieldName(), name), qPrintable(name));
        lines.Edit();
        lines.Fields(1)->SetAsString(value);
        lines.Post();
    }

    // The user's line of that name as the grid shows it.
    QString shownUserField(const QString &name) const
    {
        TDataSet &lines = userLines();
        for (int row = 0; row < lines.fetchedRowCount(); ++row) {
            if (lines.valueAt(row, *lines.Fields(0)).toString() == name)
                return lines.valueAt(row, *lines.Fields(1)).toString();
        }
        return QStringLiteral("<no line>");
    }

    // Posts; the message the user would see, empty when the post went through.
    QString post() const
    {
        use();
        try {
            customer().Post();
        } catch (const std::exception &error) {
            return exceptionMessage(error);
        }
        return {};
    }

    QString connection() const { return m_connection; }

private:
    QString m_connection;
    QString m_home;
    TDataModule_PLD *m_module;
};

QVariantList StoredCustomer(const QString &columns)
{
    const QList<QVariantList> rows
        = test_sql::Rows(QStringLiteral("SELECT %1 FROM CUSTOMER WHERE CUSTOMER_KEY = 1").arg(columns));
    return rows.isEmpty() ? QVariantList() : rows.first();
}

QStringList StoredUserFields()
{
    QStringList rows;
    for (const QVariantList &row :
        test_sql::Rows(QStringLiteral("SELECT CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY FROM CUSTOMER_USER "
                                      "WHERE CUSTOMER_KEY = 1 ORDER BY CUSTOMER_USER_ID_KEY")))
        rows << row.at(0).toString() + QLatin1Char('=') + row.at(1).toString();
    return rows;
}

} // namespace

class TestWorkstations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void differentColumnsAreMerged();
    void sameColumnIsRefusedAndReadAgain();
    void differentUserFieldsAreMerged();
    void sameUserFieldIsRefusedAndReadAgain_data();
    void sameUserFieldIsRefusedAndReadAgain();
    void deletedUserFieldIsNotBroughtBack();
    void deleteOfAChangedCustomerIsRefused();
    void projectBalanceFromBothAddsUp();
    void failedTextTableLeavesTheStoredFieldsAlone();

private:
    std::unique_ptr<ShopFixture> m_shop;
    QTemporaryDir m_secondHome;
    std::unique_ptr<TDataModule_PLD> m_moduleB;
    std::unique_ptr<Workstation> m_a;
    std::unique_ptr<Workstation> m_b;
};

void TestWorkstations::init()
{
    m_shop = std::make_unique<ShopFixture>();
    test_sql::Exec(
        QStringLiteral(
            "INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_ENTRY_DATE, "
            "CUSTOMER_MODIFY_DATE, CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_S_USE_FLAG) VALUES (?, ?, ?, ?, ?, 0, '0')"),
        {1, QStringLiteral("Moose"), QStringLiteral("Ann"), QDate(2020, 1, 2), QDate(2020, 1, 2)});
    test_sql::Exec(
        QStringLiteral(
            "INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_ENTRY_DATE, "
            "CUSTOMER_MODIFY_DATE, CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_S_USE_FLAG) VALUES (?, ?, ?, ?, ?, 0, '0')"),
        {2, QStringLiteral("Alder"), QStringLiteral("Zoe"), QDate(2020, 1, 2), QDate(2020, 1, 2)});
    for (const char *name : {"Email", "Hunting Club", "Phone"})
        test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_USER_CUSTOMER (USER_CUSTOMER_DEFINE_KEY) VALUES (?)"),
            {QString::fromLatin1(name)});
    test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, "
                                  "CUSTOMER_USER_VALUE_KEY) VALUES (1, 'Phone', '555-0100')"));

    const QString homeB = m_secondHome.path() + QLatin1Char('/');
    QVERIFY(QDir(homeB).mkpath(QStringLiteral("DATA")));
    m_shop->db->openSecondConnection(QStringLiteral("workstation_b"));
    TDataModule_PLD *moduleA = m_shop->module.get();
    m_moduleB = std::make_unique<TDataModule_PLD>(QStringLiteral("workstation_b"));
    m_a = std::make_unique<Workstation>(PLD_Data_Database, moduleA, m_shop->home->path());
    m_b = std::make_unique<Workstation>(QStringLiteral("workstation_b"), m_moduleB.get(), homeB);
    m_a->openCustomer(1);
    m_b->openCustomer(1);
}

void TestWorkstations::cleanup()
{
    m_a.reset();
    m_b.reset();
    m_moduleB.reset();
    CloseDatabase(QStringLiteral("workstation_b"));
    DataModule_PLD = m_shop->module.get();
    m_shop.reset();
}

// A renames the customer (its place in B's list changes too); B's change of another
// column keeps it, and B's screen finds the customer again by its key, not its old name.
void TestWorkstations::differentColumnsAreMerged()
{
    m_a->type(QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Zebra"));
    QCOMPARE(m_a->post(), QString());
    m_b->type(QStringLiteral("CUSTOMER_P_CITY"), QStringLiteral("Elkton"));
    QCOMPARE(m_b->post(), QString());

    QCOMPARE(StoredCustomer(QStringLiteral("CUSTOMER_LAST_NAME_KEY, CUSTOMER_P_CITY")),
        QVariantList({QStringLiteral("Zebra"), QStringLiteral("Elkton")}));
    QCOMPARE(m_b->shown(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("1"));
    QCOMPARE(m_b->shown(QStringLiteral("CUSTOMER_LAST_NAME_KEY")), QStringLiteral("Zebra"));
    QCOMPARE(m_b->customer().RecNo(), 2); // after Alder
}

void TestWorkstations::sameColumnIsRefusedAndReadAgain()
{
    m_a->type(QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("Alpha"));
    QCOMPARE(m_a->post(), QString());
    m_b->type(QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("Beta"));
    m_b->type(QStringLiteral("CUSTOMER_P_CITY"), QStringLiteral("Bison Gap"));
    QCOMPARE(m_b->post(), Conflict);

    // Nothing of B's post was written; B sees A's name, on the same customer, browsing.
    const QVariantList stored = StoredCustomer(QStringLiteral("CUSTOMER_FIRST_NAME_KEY, CUSTOMER_P_CITY"));
    QCOMPARE(stored.value(0).toString(), QStringLiteral("Alpha"));
    QCOMPARE(stored.value(1).toString(), QString());
    QCOMPARE(m_b->customer().State(), dsBrowse);
    QCOMPARE(m_b->shown(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("1"));
    QCOMPARE(m_b->shown(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")), QStringLiteral("Alpha"));

    // Made once more, B's change goes through.
    m_b->type(QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("Beta"));
    QCOMPARE(m_b->post(), QString());
    QCOMPARE(StoredCustomer(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).value(0).toString(), QStringLiteral("Beta"));
    QCOMPARE(m_b->shown(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("1"));
}

void TestWorkstations::differentUserFieldsAreMerged()
{
    m_a->typeUserField(QStringLiteral("Email"), QStringLiteral("ann@example.com"));
    QCOMPARE(m_a->post(), QString());
    m_b->typeUserField(QStringLiteral("Hunting Club"), QStringLiteral("Elk Ridge"));
    QCOMPARE(m_b->post(), QString());

    QCOMPARE(StoredUserFields(),
        QStringList({QStringLiteral("Email=ann@example.com"), QStringLiteral("Hunting Club=Elk Ridge"),
            QStringLiteral("Phone=555-0100")}));
    QCOMPARE(m_b->shownUserField(QStringLiteral("Email")), QStringLiteral("ann@example.com"));
    QCOMPARE(m_b->shownUserField(QStringLiteral("Hunting Club")), QStringLiteral("Elk Ridge"));
}

void TestWorkstations::sameUserFieldIsRefusedAndReadAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a stored one") << QStringLiteral("Phone");
    QTest::newRow("one not stored yet") << QStringLiteral("Email");
}

void TestWorkstations::sameUserFieldIsRefusedAndReadAgain()
{
    QFETCH(QString, name);
    m_a->typeUserField(name, QStringLiteral("from A"));
    QCOMPARE(m_a->post(), QString());
    m_b->typeUserField(name, QStringLiteral("from B"));
    m_b->type(QStringLiteral("CUSTOMER_P_CITY"), QStringLiteral("Bison Gap"));
    QCOMPARE(m_b->post(), Conflict);

    // The customer's row was not written either: its post is one unit.
    QVERIFY(StoredUserFields().contains(name + QStringLiteral("=from A")));
    QCOMPARE(StoredCustomer(QStringLiteral("CUSTOMER_P_CITY")).value(0).toString(), QString());
    QCOMPARE(m_b->customer().State(), dsBrowse);
    QCOMPARE(m_b->shownUserField(name), QStringLiteral("from A"));
}

void TestWorkstations::deletedUserFieldIsNotBroughtBack()
{
    // A removes the Phone line; B, who still shows it, changes another field.
    m_a->use();
    TDataSet &lines = m_a->userLines();
    QVERIFY(lines.Locate(lines.Fields(0)->FieldName(), QStringLiteral("Phone")));
    m_a->customer().Edit();
    lines.Delete();
    QCOMPARE(m_a->post(), QString());
    QCOMPARE(StoredUserFields(), QStringList());
    m_b->typeUserField(QStringLiteral("Email"), QStringLiteral("b@example.com"));
    QCOMPARE(m_b->post(), QString());
    QCOMPARE(StoredUserFields(), QStringList {QStringLiteral("Email=b@example.com")});
}

void TestWorkstations::deleteOfAChangedCustomerIsRefused()
{
    m_a->type(QStringLiteral("CUSTOMER_P_CITY"), QStringLiteral("Elkton"));
    QCOMPARE(m_a->post(), QString());
    m_b->use();
    QString message;
    try {
        m_b->customer().Delete();
    } catch (const std::exception &error) {
        message = exceptionMessage(error);
    }
    QCOMPARE(message, Conflict);
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 1")), 1);
    QCOMPARE(m_b->shown(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("1"));
    QCOMPARE(m_b->shown(QStringLiteral("CUSTOMER_P_CITY")), QStringLiteral("Elkton"));
}

// A payment taken on each workstation adds to the balance each read: the second is
// refused, read again, and made once more on the new balance.
void TestWorkstations::projectBalanceFromBothAddsUp()
{
    test_sql::Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                                  "PROJECT_BALANCE_OUTSTANDING) VALUES (1, 7, 'Deer', 'Full', 'Standing', 500.25)"));
    const auto openProject = [](const Workstation &station) {
        auto project = std::make_unique<TSqlDataSet>(QStringLiteral("wwQuery_PROJECT_") + station.connection());
        project->SetConnectionName(station.connection());
        project->SetRequestLive(true);
        project->SetSQL(QStringLiteral("SELECT * FROM PROJECT WHERE PROJECT_KEY = :PROJECT_KEY"));
        project->SetParamValue(QStringLiteral("PROJECT_KEY"), 7);
        project->Open();
        return project;
    };
    const auto pay = [](TDataSet &project, double amount) {
        TField &balance = project.FieldByName(QStringLiteral("PROJECT_BALANCE_OUTSTANDING"));
        project.Edit();
        balance.SetAsFloat(balance.AsFloat() - amount);
        try {
            project.Post();
        } catch (const std::exception &error) {
            return exceptionMessage(error);
        }
        return QString();
    };
    auto projectA = openProject(*m_a);
    auto projectB = openProject(*m_b);
    QCOMPARE(pay(*projectA, 100), QString());
    QCOMPARE(pay(*projectB, 50.25), Conflict);
    QCOMPARE(projectB->FieldByName(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")).AsFloat(), 400.25);
    QCOMPARE(pay(*projectB, 50.25), QString());
    QCOMPARE(test_sql::Scalar(QStringLiteral("SELECT PROJECT_BALANCE_OUTSTANDING FROM PROJECT WHERE PROJECT_KEY = 7"))
                 .toDouble(),
        350.0);
}

// B's data folder cannot take the text table (a file stands where the folder should
// be, which stops root too): B is told what and where, and B's next post of the
// customer leaves the stored user fields as they are.
void TestWorkstations::failedTextTableLeavesTheStoredFieldsAlone()
{
    m_b->use();
    const QString dataB = ProgramDataPath;
    QVERIFY(QDir(dataB).removeRecursively());
    QFile blocker(dataB.chopped(1));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString message;
    try {
        CustomerUserTable().GenerateTextData();
    } catch (const std::exception &error) {
        message = exceptionMessage(error);
    }
    QVERIFY2(message.contains(dataB + QStringLiteral("CUSTUSERTABLE.TXT")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("is not a folder")), qPrintable(message));

    m_b->type(QStringLiteral("CUSTOMER_P_CITY"), QStringLiteral("Bison Gap"));
    const QString refused = m_b->post();
    QVERIFY2(refused.contains(QStringLiteral("The user fields were not written")), qPrintable(refused));
    QCOMPARE(StoredUserFields(), QStringList {QStringLiteral("Phone=555-0100")});
    QCOMPARE(StoredCustomer(QStringLiteral("CUSTOMER_P_CITY")).value(0).toString(), QString());
}

QTEST_MAIN(TestWorkstations)
#include "tst_workstations.moc"
