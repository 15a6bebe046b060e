// The description of the Pelidor database: every table with its columns in
// the order the program selects them, their kinds and widths, the identity (primary
// key), further unique keys and the references with their cascades; then the two views.
//
// Text lengths chosen here (every other width is the shop's documented one):
//   names and addresses
//     CUSTOMER_P_/S_ADDRESS1, _ADDRESS2   30   (the customer address block tests 30)
//     CUSTOMER_P_/S_CITY                  24
//     CUSTOMER_P_/S_STATE, _ZIP           14   (as the vendor's; STATE is compared with
//                                              BUSINESS_STATE for the sales-tax rule)
//     CUSTOMER_P_/S_COUNTRY               40   (the customer address block tests 40)
//     COMMISSION_ADDRESS1, _ADDRESS2      24   (commission agents are kept on the
//     COMMISSION_CITY                     20    vendor screen's layout, so they take
//     COMMISSION_STATE, _ZIP, _COUNTRY    14    the vendor's widths)
//     BUSINESS_NAME                       44   (as vendor and agent names)
//     BUSINESS_ADDRESS1, _ADDRESS2        30   (as the customer's)
//     BUSINESS_CITY 24, BUSINESS_STATE 14, BUSINESS_ZIP 14, BUSINESS_COUNTRY 40
//     BUSINESS_PHONE, BUSINESS_FAX        20
//     BUSINESS_EMAIL, BUSINESS_WWW        60
//     BUSINESS_GRAPHICFILENAME           128   (as GRAPHIC_FILENAME)
//     BUSINESS_OPTION_PRINTOUT            24   ("Graphics file header" is 20)
//     BUSINESS_OPTION_SALESTAX            10   ("NONE", "STATE", "ALL")
//   user-defined fields (their text tables are 20 + 30, projects 20 + 50)
//     *_USER_ID_KEY, USER_*_DEFINE_KEY    20   (a billing stamp's name is 6 + 14 = 20)
//     CUSTOMER_/VENDOR_/COMMISSION_USER_VALUE_KEY 30, PROJECT_USER_VALUE_KEY 50
//   project
//     PROJECT_HUNTING_LICENSE, _TAG       20
//     PROJECT_LOCATION_COLLECTED          40
//     PROJECT_SPECIES_CONDITION           40
//     PROJECT_SPECIES_GENDER              10   ("Unknown")
//     PROJECT_WHO_OUT                     30
//   project details and control tables
//     PROJECT_MATERIAL_QUANTITY, MATERIAL_QUANTITY   10 (a quantity kept as text)
//     PROJECT_MATERIAL_PART, MATERIAL_PART           20 (as PART_KEY)
//     PROJECT_MEASURE_UNIT, MEASURE_UNIT             10 (the unit list's longest is 5)
//     PROJECT_PAYMENT_ITEM                           40
//     RETAINED_KEY                                   24 (as MATERIAL_KEY)
//     RETAINED_CONDITION                             30
//     RETAINED_COUNT is an integer (a count of parts).
//   purchasing
//     SUPPLY_PART_DESCRIPTION             30   (as INVOICE_PART_DESCRIPTION)
//     SUPPLY_UNIT                         10
//     INVOICE_ID                          20
//     TAX_CATEGORY_KEY, INVOICE_TAX_CATEGORY 20
//   other
//     NOTE_KEY                            40
//     AUTOINCREMENT_KEY, SYS_USE_KEY      32
//     TEMP_CUSTOMER names                 20, 14 (as CUSTOMER's)
//     TEMP_CUSTOMER WORKSTATION_KEY       64
//
// Identities chosen here: CONTROL_BUSINESS by BUSINESS_NAME (how the
// program finds its row again), AUTO_INCREMENT by AUTOINCREMENT_KEY, SYS_USE by
// SYS_USE_KEY. TEMP_CUSTOMER has none: a billing table can name a customer once per
// project, and the selection screens copy it row for row, each workstation its own rows.
//
// References (immediate, never deferred, so a delete fails at once with -530):
//   refuse orphans: PROJECT -> CUSTOMER, SUPPLIES -> VENDOR, INVOICE -> VENDOR,
//                   PROJECT_COMMISSION -> COMMISSION
//   cascade on delete: PROJECT_MATERIAL, _MEASURE, _LINE_ITEM, _PAYMENT, _RETAINED,
//                   _COMMISSION, PROJECT_USER -> PROJECT (on PROJECT_KEY, unique);
//                   CUSTOMER_USER -> CUSTOMER, VENDOR_USER -> VENDOR,
//                   COMMISSION_USER -> COMMISSION, INVOICE_PART -> INVOICE;
//                   CONTROL_POSE -> CONTROL_SPECIES, CONTROL_ACTION / _MATERIAL /
//                   _MEASURE -> CONTROL_POSE, in the plain and the _TEMPLATE tables.
// Key changes are not cascaded (a key change that would orphan rows fails as well).
// No other references: PROJECT.SPECIES_KEY and the like name control rows by equal text
// only, so a price list can change without touching old projects.

#include "data/Schema.h"

#include <tuple>

namespace {

ColumnDef Int(const char *name) { return {QString::fromLatin1(name), ColumnKind::Integer, 0}; }
ColumnDef Text(const char *name, int width) { return {QString::fromLatin1(name), ColumnKind::Text, width}; }
ColumnDef Number(const char *name) { return {QString::fromLatin1(name), ColumnKind::Number, 0}; }
ColumnDef Money(const char *name) { return {QString::fromLatin1(name), ColumnKind::Money, 0}; }
ColumnDef Date(const char *name) { return {QString::fromLatin1(name), ColumnKind::Date, 0}; }
ColumnDef DateTime(const char *name) { return {QString::fromLatin1(name), ColumnKind::DateTime, 0}; }
ColumnDef Flag(const char *name) { return {QString::fromLatin1(name), ColumnKind::Flag, 0}; }
ColumnDef Rich(const char *name) { return {QString::fromLatin1(name), ColumnKind::RichText, 0}; }

// The eleven reserve columns, in their standard order.
QList<ColumnDef> reserveColumns()
{
    return {Text("EXPAND_CHAR24", 24), Text("EXPAND_CHAR22", 22), Text("EXPAND_CHAR16", 16),
            Text("EXPAND_CHAR10", 10), Number("EXPAND_NUMBER1"), Number("EXPAND_NUMBER2"),
            Int("EXPAND_INT1"), Int("EXPAND_INT2"), Date("EXPAND_DATE1"), Date("EXPAND_DATE2"),
            Int("EXPAND_VERSION")};
}

// "reserve columns" at the end of a column list: those reserve columns the table has not
// already placed (with a meaning) earlier in the list.
QList<ColumnDef> withReserve(QList<ColumnDef> columns)
{
    for (const ColumnDef &reserve : reserveColumns()) {
        bool placed = false;
        for (const ColumnDef &c : columns)
            placed = placed || c.name == reserve.name;
        if (!placed)
            columns.append(reserve);
    }
    return columns;
}

QStringList cols(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list.append(QString::fromLatin1(n));
    return list;
}

ReferenceDef refuse(std::initializer_list<const char *> columns, const char *target,
                    std::initializer_list<const char *> targetColumns)
{
    return {QString(), cols(columns), QString::fromLatin1(target), cols(targetColumns), false};
}

ReferenceDef cascade(std::initializer_list<const char *> columns, const char *target,
                     std::initializer_list<const char *> targetColumns)
{
    return {QString(), cols(columns), QString::fromLatin1(target), cols(targetColumns), true};
}

TableDef table(const char *name, QList<ColumnDef> columns, std::initializer_list<const char *> identity,
               QList<ReferenceDef> references = {}, QList<QStringList> uniques = {})
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.columns = std::move(columns);
    t.identity = cols(identity);
    t.uniques = std::move(uniques);
    t.references = std::move(references);
    for (ReferenceDef &r : t.references)
        r.name = QStringLiteral("FK_%1_%2").arg(t.name, r.targetTable);
    return t;
}

// A project detail table: CUSTOMER_KEY, PROJECT_KEY, then its own columns; identity the
// project keys and its own key; rows go with their project.
TableDef projectDetail(const char *name, QList<ColumnDef> own, const char *key,
                       QList<ReferenceDef> more = {})
{
    QList<ColumnDef> columns{Int("CUSTOMER_KEY"), Int("PROJECT_KEY")};
    columns += own;
    QList<ReferenceDef> references{cascade({"PROJECT_KEY"}, "PROJECT", {"PROJECT_KEY"})};
    references += more;
    TableDef t = table(name, columns, {"CUSTOMER_KEY", "PROJECT_KEY"}, references);
    t.identity.append(QString::fromLatin1(key));
    return t;
}

// Sort keys beside the named name columns (after every other column), and the list orders.
void sortByNames(TableDef &t, std::initializer_list<const char *> names, QList<QStringList> listOrders)
{
    for (const char *name : names) {
        const ColumnDef column = *t.column(QString::fromLatin1(name)); // a copy: columns grow below
        const QString key = SortKeyColumnName(column.name);
        // A folded letter is at most two letters.
        t.columns.append({key, ColumnKind::Text, 2 * column.width});
        t.sortKeys.append({key, column.name});
    }
    t.listOrders = std::move(listOrders);
}

// The five price-catalogue tables; suffix "" for the plain ones, "_TEMPLATE" for the
// templates. Each cascades within its own family.
QList<TableDef> controlCatalogue(const QString &suffix)
{
    const QByteArray s = suffix.toLatin1();
    const QByteArray species = "CONTROL_SPECIES" + s, pose = "CONTROL_POSE" + s,
                     action = "CONTROL_ACTION" + s, material = "CONTROL_MATERIAL" + s,
                     measure = "CONTROL_MEASURE" + s;
    QList<TableDef> tables {
        table(species.constData(), {Text("SPECIES_KEY", 22), Flag("MIGRATORY_BIRD_FLAG")}, {"SPECIES_KEY"}),
        table(pose.constData(),
            {Text("SPECIES_KEY", 22), Text("POSE_KEY", 22), Money("POSE_RATE"), Flag("POSE_PER_UNIT_FLAG")},
            {"SPECIES_KEY", "POSE_KEY"}, {cascade({"SPECIES_KEY"}, species.constData(), {"SPECIES_KEY"})}),
        table(action.constData(), {Text("SPECIES_KEY", 22), Text("POSE_KEY", 22), Text("ACTION_KEY", 22)},
            {"SPECIES_KEY", "POSE_KEY", "ACTION_KEY"},
            {cascade({"SPECIES_KEY", "POSE_KEY"}, pose.constData(), {"SPECIES_KEY", "POSE_KEY"})}),
        table(material.constData(),
            {Text("SPECIES_KEY", 22), Text("POSE_KEY", 22), Text("MATERIAL_KEY", 24), Text("MATERIAL_QUANTITY", 10),
                Text("MATERIAL_PART", 20)},
            {"SPECIES_KEY", "POSE_KEY", "MATERIAL_KEY"},
            {cascade({"SPECIES_KEY", "POSE_KEY"}, pose.constData(), {"SPECIES_KEY", "POSE_KEY"})}),
        table(measure.constData(),
            {Text("SPECIES_KEY", 22), Text("POSE_KEY", 22), Text("MEASURE_KEY", 24), Flag("MEASURE_PER_RATE_FLAG"),
                Text("MEASURE_UNIT", 10)},
            {"SPECIES_KEY", "POSE_KEY", "MEASURE_KEY"},
            {cascade({"SPECIES_KEY", "POSE_KEY"}, pose.constData(), {"SPECIES_KEY", "POSE_KEY"})}),
    };
    // Each lists its own names within the species and pose it belongs to.
    sortByNames(tables[0], {"SPECIES_KEY"}, {cols({"SPECIES_KEY"})});
    sortByNames(tables[1], {"POSE_KEY"}, {cols({"SPECIES_KEY", "POSE_KEY"})});
    sortByNames(tables[2], {"ACTION_KEY"}, {cols({"SPECIES_KEY", "POSE_KEY", "ACTION_KEY"})});
    sortByNames(tables[3], {"MATERIAL_KEY"}, {cols({"SPECIES_KEY", "POSE_KEY", "MATERIAL_KEY"})});
    sortByNames(tables[4], {"MEASURE_KEY"}, {cols({"SPECIES_KEY", "POSE_KEY", "MEASURE_KEY"})});
    return tables;
}

} // namespace

// Built once; Schema.cpp keeps and indexes it.
QList<TableDef> BuildSchemaTables()
{
    QList<TableDef> tables;

    tables << table("CUSTOMER",
                    withReserve({
                        Text("CUSTOMER_LAST_NAME_KEY", 20),
                        Text("CUSTOMER_FIRST_NAME_KEY", 14),
                        Int("CUSTOMER_KEY"),
                        Text("CUSTOMER_P_ADDRESS1", 30),
                        Text("CUSTOMER_P_ADDRESS2", 30),
                        Text("CUSTOMER_P_CITY", 24),
                        Text("CUSTOMER_P_STATE", 14),
                        Text("CUSTOMER_P_ZIP", 14),
                        Text("CUSTOMER_P_COUNTRY", 40),
                        Text("CUSTOMER_S_ADDRESS1", 30),
                        Text("CUSTOMER_S_ADDRESS2", 30),
                        Text("CUSTOMER_S_CITY", 24),
                        Text("CUSTOMER_S_STATE", 14),
                        Text("CUSTOMER_S_ZIP", 14),
                        Text("CUSTOMER_S_COUNTRY", 40),
                        Flag("CUSTOMER_S_USE_FLAG"),
                        Date("CUSTOMER_ENTRY_DATE"),
                        Date("CUSTOMER_MODIFY_DATE"),
                        Rich("CUSTOMER_BLOB"),
                        Money("CUSTOMER_BALANCE_OUTSTANDING"),
                    }),
                    {"CUSTOMER_KEY"});
    sortByNames(tables.last(), {"CUSTOMER_LAST_NAME_KEY", "CUSTOMER_FIRST_NAME_KEY"},
        {cols({"CUSTOMER_LAST_NAME_KEY", "CUSTOMER_FIRST_NAME_KEY", "CUSTOMER_KEY"}),
            cols({"CUSTOMER_FIRST_NAME_KEY", "CUSTOMER_LAST_NAME_KEY", "CUSTOMER_KEY"})});

    tables << table("CUSTOMER_USER",
                    {Int("CUSTOMER_KEY"), Text("CUSTOMER_USER_ID_KEY", 20), Text("CUSTOMER_USER_VALUE_KEY", 30)},
                    {"CUSTOMER_KEY", "CUSTOMER_USER_ID_KEY"},
                    {cascade({"CUSTOMER_KEY"}, "CUSTOMER", {"CUSTOMER_KEY"})});

    tables << table("PROJECT",
                    withReserve({
                        Int("CUSTOMER_KEY"),
                        Int("PROJECT_KEY"),
                        Text("SPECIES_KEY", 22),
                        Text("POSE_KEY", 22),
                        Text("ACTION_KEY", 22),
                        Text("PROJECT_HUNTING_LICENSE", 20),
                        Text("PROJECT_HUNTING_TAG", 20),
                        Date("PROJECT_DATE_COLLECTED"),
                        Text("PROJECT_LOCATION_COLLECTED", 40),
                        Text("PROJECT_SPECIES_CONDITION", 40),
                        Text("PROJECT_SPECIES_GENDER", 10),
                        Date("PROJECT_DATE_IN"),
                        Date("PROJECT_DATE_OUT"),
                        Text("PROJECT_WHO_OUT", 30),
                        Date("PROJECT_DATE_START"),
                        Date("EXPAND_DATE1"),            // estimated completion
                        Date("PROJECT_DATE_FINISH"),
                        Rich("PROJECT_MISCELLANIOUS_BLOB"),
                        Money("PROJECT_BASE_RATE"),
                        Number("PROJECT_DISCOUNT"),
                        Text("EXPAND_CHAR10", 10),       // discount type
                        Number("PROJECT_SALES_TAX"),
                        Number("PROJECT_DEPOSIT_REQUEST"),
                        Text("EXPAND_CHAR16", 16),       // deposit request type
                        Money("PROJECT_BALANCE_PAY"),
                        Money("PROJECT_BALANCE_TAX_LINEITEM"),
                        Money("PROJECT_BALANCE_LINEITEM"),
                        Money("PROJECT_BALANCE_OUTSTANDING"),
                        Number("PROJECT_CALCULATION_RATE"),
                        Number("PROJECT_CALCULATION_DISTANCE"),
                        Date("PROJECT_ENTRY_DATE"),
                        Date("PROJECT_MODIFY_DATE"),
                        Flag("EXPAND_INT1"),             // print notes on the receipt
                    }),
                    {"CUSTOMER_KEY", "PROJECT_KEY", "SPECIES_KEY", "POSE_KEY", "ACTION_KEY"},
                    {refuse({"CUSTOMER_KEY"}, "CUSTOMER", {"CUSTOMER_KEY"})},
                    {cols({"PROJECT_KEY"})});

    tables << projectDetail("PROJECT_MATERIAL",
                            {Text("MATERIAL_KEY", 24), Text("PROJECT_MATERIAL_QUANTITY", 10),
                             Text("PROJECT_MATERIAL_PART", 20)},
                            "MATERIAL_KEY");
    tables << projectDetail("PROJECT_MEASURE",
                            {Text("MEASURE_KEY", 24), Number("PROJECT_MEASURE_VALUE"),
                             Text("PROJECT_MEASURE_UNIT", 10)},
                            "MEASURE_KEY");
    tables << projectDetail("PROJECT_LINE_ITEM",
                            withReserve({Text("LINE_ITEM_KEY", 32), Money("PROJECT_LINE_ITEM_RATE"),
                                         Text("PROJECT_LINE_ITEM_OPTION_TAX", 26)}),
                            "LINE_ITEM_KEY");
    tables << projectDetail("PROJECT_PAYMENT",
                            withReserve({DateTime("DATETIME_KEY"), Text("PROJECT_PAYMENT_ITEM", 40),
                                         Text("EXPAND_CHAR10", 10),  // payment method
                                         Money("PROJECT_PAYMENT_AMOUNT")}),
                            "DATETIME_KEY");
    tables << projectDetail("PROJECT_RETAINED",
                            {Text("RETAINED_KEY", 24), Int("RETAINED_COUNT"), Text("RETAINED_CONDITION", 30)},
                            "RETAINED_KEY");
    tables << projectDetail("PROJECT_COMMISSION",
                            {Int("COMMISSION_KEY"), Number("PROJECT_COMMISSION_PERCENT"),
                             Money("PROJECT_COMMISSION_RATE")},
                            "COMMISSION_KEY",
                            {refuse({"COMMISSION_KEY"}, "COMMISSION", {"COMMISSION_KEY"})});
    tables << projectDetail("PROJECT_USER",
                            {Text("PROJECT_USER_ID_KEY", 20), Text("PROJECT_USER_VALUE_KEY", 50)},
                            "PROJECT_USER_ID_KEY");

    tables << table("VENDOR",
                    withReserve({
                        Text("VENDOR_NAME_KEY", 44),
                        Int("VENDOR_KEY"),
                        Text("VENDOR_ADDRESS1", 24),
                        Text("VENDOR_ADDRESS2", 24),
                        Text("VENDOR_CITY", 20),
                        Text("VENDOR_STATE", 14),
                        Text("VENDOR_ZIP", 14),
                        Text("VENDOR_COUNTRY", 14),
                        Date("VENDOR_ENTRY_DATE"),
                        Date("VENDOR_MODIFY_DATE"),
                        Rich("VENDOR_BLOB"),
                    }),
                    {"VENDOR_KEY"});
    // By name and by number, each with its index.
    sortByNames(tables.last(), {"VENDOR_NAME_KEY"},
                {cols({"VENDOR_NAME_KEY", "VENDOR_KEY"}), cols({"VENDOR_KEY", "VENDOR_NAME_KEY"})});

    tables << table("VENDOR_USER",
                    {Int("VENDOR_KEY"), Text("VENDOR_USER_ID_KEY", 20), Text("VENDOR_USER_VALUE_KEY", 30)},
                    {"VENDOR_KEY", "VENDOR_USER_ID_KEY"},
                    {cascade({"VENDOR_KEY"}, "VENDOR", {"VENDOR_KEY"})});

    tables << table("COMMISSION",
                    {
                        Text("COMMISSION_NAME_KEY", 44),
                        Int("COMMISSION_KEY"),
                        Text("COMMISSION_ADDRESS1", 24),
                        Text("COMMISSION_ADDRESS2", 24),
                        Text("COMMISSION_CITY", 20),
                        Text("COMMISSION_STATE", 14),
                        Text("COMMISSION_ZIP", 14),
                        Text("COMMISSION_COUNTRY", 14),
                        Date("COMMISSION_ENTRY_DATE"),
                        Date("COMMISSION_MODIFY_DATE"),
                        Rich("COMMISSION_BLOB"),
                    },
                    {"COMMISSION_KEY"});
    sortByNames(tables.last(), {"COMMISSION_NAME_KEY"},
                {cols({"COMMISSION_NAME_KEY", "COMMISSION_KEY"}), cols({"COMMISSION_KEY", "COMMISSION_NAME_KEY"})});

    tables << table("COMMISSION_USER",
                    {Int("COMMISSION_KEY"), Text("COMMISSION_USER_ID_KEY", 20),
                     Text("COMMISSION_USER_VALUE_KEY", 30)},
                    {"COMMISSION_KEY", "COMMISSION_USER_ID_KEY"},
                    {cascade({"COMMISSION_KEY"}, "COMMISSION", {"COMMISSION_KEY"})});

    tables << table("SUPPLIES",
                    {Int("VENDOR_KEY"), Text("PART_KEY", 20), Text("SUPPLY_PART_DESCRIPTION", 30),
                     Text("SUPPLY_UNIT", 10), Number("SUPPLY_QUANTITY")},
                    {"VENDOR_KEY", "PART_KEY"},
                    {refuse({"VENDOR_KEY"}, "VENDOR", {"VENDOR_KEY"})});

    tables << table("INVOICE",
                    {
                        Int("VENDOR_KEY"),
                        Int("INVOICE_KEY"),
                        Text("INVOICE_ID", 20),
                        Date("INVOICE_DATE"),
                        Money("INVOICE_TAX_AMT"),
                        Money("INVOICE_SHIPPING_AMT"),
                        Money("INVOICE_OTHER_POS_AMT"),
                        Money("INVOICE_DISCOUNT_AMT"),
                        Money("INVOICE_OTHER_NEG_AMT"),
                        Money("INVOICE_TOTAL"),
                        Int("INVOICE_POOL_APPLIED"),
                        Date("INVOICE_ENTRY_DATE"),
                        Date("INVOICE_MODIFY_DATE"),
                        Rich("INVOICE_BLOB"),
                    },
                    {"VENDOR_KEY", "INVOICE_KEY"},
                    {refuse({"VENDOR_KEY"}, "VENDOR", {"VENDOR_KEY"})});

    tables << table("INVOICE_PART",
                    withReserve({
                        Int("VENDOR_KEY"),
                        Int("INVOICE_KEY"),
                        Text("PART_KEY", 20),
                        Text("INVOICE_PART_DESCRIPTION", 30),
                        Text("INVOICE_PART_UNITS", 6),
                        Number("INVOICE_PART_QUANTITY"),
                        Money("INVOICE_PART_PRICE"),
                        Text("INVOICE_TAX_CATEGORY", 20),
                    }),
                    {"VENDOR_KEY", "INVOICE_KEY", "PART_KEY"},
                    {cascade({"VENDOR_KEY", "INVOICE_KEY"}, "INVOICE", {"VENDOR_KEY", "INVOICE_KEY"})});

    tables << controlCatalogue(QString());
    tables << controlCatalogue(QStringLiteral("_TEMPLATE"));

    tables << table("CONTROL_GRAPHIC", withReserve({Text("GRAPHIC_KEY", 20), Text("GRAPHIC_FILENAME", 128)}),
                    {"GRAPHIC_KEY"});
    tables << table("CONTROL_TEXT", withReserve({Text("TEXT_KEY", 10), Rich("TEXT_BLOB")}), {"TEXT_KEY"});
    // Lists of one name each, listed by it.
    for (const auto &[name, key, width] : {std::tuple {"CONTROL_TAX_CATEGORY", "TAX_CATEGORY_KEY", 20},
             std::tuple {"CONTROL_USER_CUSTOMER", "USER_CUSTOMER_DEFINE_KEY", 20},
             std::tuple {"CONTROL_USER_PROJECT", "USER_PROJECT_DEFINE_KEY", 20},
             std::tuple {"CONTROL_USER_VENDOR", "USER_VENDOR_DEFINE_KEY", 20},
             std::tuple {"CONTROL_USER_COMMISSION", "USER_COMMISSION_DEFINE_KEY", 20}}) {
        tables << table(name, {Text(key, width)}, {key});
        sortByNames(tables.last(), {key}, {cols({key})});
    }
    tables << table("APPLICATION_NOTES", {Text("NOTE_KEY", 40), Rich("NOTE_BLOB")}, {"NOTE_KEY"});
    sortByNames(tables.last(), {"NOTE_KEY"}, {cols({"NOTE_KEY"})});

    tables << table("CONTROL_BUSINESS",
                    {
                        Text("BUSINESS_NAME", 44),
                        Text("BUSINESS_ADDRESS1", 30),
                        Text("BUSINESS_ADDRESS2", 30),
                        Text("BUSINESS_CITY", 24),
                        Text("BUSINESS_STATE", 14),
                        Text("BUSINESS_ZIP", 14),
                        Text("BUSINESS_COUNTRY", 40),
                        Text("BUSINESS_PHONE", 20),
                        Text("BUSINESS_FAX", 20),
                        Text("BUSINESS_EMAIL", 60),
                        Text("BUSINESS_WWW", 60),
                        Text("BUSINESS_GRAPHICFILENAME", 128),
                        Number("BUSINESS_SALESTAX"),
                        Text("BUSINESS_OPTION_PRINTOUT", 24),
                        Text("BUSINESS_OPTION_SALESTAX", 10),
                    },
                    {"BUSINESS_NAME"});

    tables << table("AUTO_INCREMENT", {Text("AUTOINCREMENT_KEY", 32), Int("AUTOINCREMENT_VALUE")},
                    {"AUTOINCREMENT_KEY"});
    tables << table("SYS_USE", {Text("SYS_USE_KEY", 32)}, {"SYS_USE_KEY"});
    tables << table("TEMP_CUSTOMER",
                    {Int("CUSTOMER_KEY"), Text("CUSTOMER_LAST_NAME_KEY", 20), Text("CUSTOMER_FIRST_NAME_KEY", 14),
                        Text("WORKSTATION_KEY", 64)},
                    {});
    return tables;
}

// The views: name, the source of each column (table, column: for kind and width), and
// the select, plain SQL that both dialects read alike.
namespace {

struct ViewSource
{
    const char *name;
    QList<QPair<const char *, const char *>> columns; // (table, column)
    const char *select;
};

const ColumnDef &sourceColumn(const QList<TableDef> &tables, const char *table, const char *column)
{
    for (const TableDef &t : tables)
        if (t.name == QLatin1String(table))
            for (const ColumnDef &c : t.columns)
                if (c.name == QLatin1String(column))
                    return c;
    qFatal("schema view names an unknown column %s.%s", table, column);
}

} // namespace

QList<ViewDef> BuildSchemaViews(const QList<TableDef> &tables)
{
    const QList<ViewSource> sources{
        {"CUSTOMER_PROJECT_SELECTION_VIEW",
         {{"CUSTOMER", "CUSTOMER_KEY"},
          {"CUSTOMER", "CUSTOMER_LAST_NAME_KEY"},
          {"CUSTOMER", "CUSTOMER_FIRST_NAME_KEY"},
          {"PROJECT", "PROJECT_KEY"},
          {"PROJECT", "SPECIES_KEY"},
          {"PROJECT", "POSE_KEY"},
          {"PROJECT", "ACTION_KEY"},
          {"PROJECT", "PROJECT_DATE_COLLECTED"},
          {"PROJECT", "PROJECT_DATE_IN"},
          {"PROJECT", "PROJECT_DATE_OUT"},
          {"PROJECT", "PROJECT_DATE_START"},
          {"PROJECT", "PROJECT_DATE_FINISH"},
          {"PROJECT", "EXPAND_DATE1"}},
         "SELECT C.CUSTOMER_KEY, C.CUSTOMER_LAST_NAME_KEY, C.CUSTOMER_FIRST_NAME_KEY, P.PROJECT_KEY, "
         "P.SPECIES_KEY, P.POSE_KEY, P.ACTION_KEY, P.PROJECT_DATE_COLLECTED, P.PROJECT_DATE_IN, "
         "P.PROJECT_DATE_OUT, P.PROJECT_DATE_START, P.PROJECT_DATE_FINISH, P.EXPAND_DATE1 "
         "FROM CUSTOMER C JOIN PROJECT P ON P.CUSTOMER_KEY = C.CUSTOMER_KEY"},
        {"VENDOR_SUPPLIES_SELECTION_VIEW",
         {{"VENDOR", "VENDOR_KEY"},
          {"VENDOR", "VENDOR_NAME_KEY"},
          {"SUPPLIES", "PART_KEY"},
          {"SUPPLIES", "SUPPLY_PART_DESCRIPTION"},
          {"SUPPLIES", "SUPPLY_QUANTITY"}},
         "SELECT V.VENDOR_KEY, V.VENDOR_NAME_KEY, S.PART_KEY, S.SUPPLY_PART_DESCRIPTION, S.SUPPLY_QUANTITY "
         "FROM VENDOR V JOIN SUPPLIES S ON S.VENDOR_KEY = V.VENDOR_KEY"},
    };
    QList<ViewDef> views;
    for (const ViewSource &source : sources) {
        ViewDef view;
        view.name = QString::fromLatin1(source.name);
        for (const auto &[table, column] : source.columns)
            view.columns.append(sourceColumn(tables, table, column));
        view.select = QString::fromLatin1(source.select);
        views.append(view);
    }
    return views;
}
