// Projects: a mount of one animal for one customer, with its dates, its price, and the
// materials, measures, line items, payments, retained parts and commission that go with
// it. Money follows the program's own rules (data/ProjectMoney).
#include "Projects.h"

#include "ShopRandom.h"
#include "data/Money.h"
#include "data/ProjectMoney.h"

#include "data/ValueRoutines.h"
#include "trace/ProgramValues.h"

namespace {

// Turns Latin-1 literals into a string list, for column names and hunting areas.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QString::fromLatin1(name);
    return result;
}

// Every detail table starts with the customer and project keys, matching detailRow.
QStringList detailColumns(std::initializer_list<const char *> own)
{
    return names({"CUSTOMER_KEY", "PROJECT_KEY"}) + names(own);
}

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// A zero discount or sales tax is stored as NULL, not 0.
QVariant numberOrNull(double value)
{
    return value != 0 ? QVariant(value) : QVariant();
}

// Whole dollars.
double dollars(double amount)
{
    // Truncates toward zero: 123.99 gives 123.
    return double(qint64(amount));
}

const QStringList &huntingAreas()
{
    static const QStringList areas = names({"Beaverhead County", "Missouri Breaks", "Bob Marshall Wilderness",
        "Flathead Lake", "Fort Peck Reservoir", "Big Hole Valley", "Powder River", "Crazy Mountains", "Judith Basin",
        "Snake River Plain", "Bighorn Basin", "Lake of the Woods"});
    return areas;
}

class ProjectDrafter
{
public:
    // The catalogue entry is picked here, which makes it the project's first draw.
    ProjectDrafter(const ShopContext &shop, ShopRandom &random, const CustomerFacts &customer, int key)
        : m_shop(shop), m_random(random), m_customer(customer), m_key(key), m_entry(shop.pickEntry(random))
    { }

    // The order matters twice. It fixes the sequence of draws, so a seed gives the same project.
    // Each step also reads what earlier ones set: payments read the dates and the balance built
    // from price, line items, discount and tax, and the row reads lastChange, which reads the last
    // payment.
    ProjectDraft draft()
    {
        chooseDates();
        measureAndPrice();
        addMaterials();
        addLineItems();
        chooseDiscountAndTax();
        addPayments();
        addRetained();
        addCommission();
        m_draft.outstanding = m_money.outstanding();
        m_draft.lastChange = lastChange();
        m_draft.project = projectRow();
        return m_draft;
    }

private:
    QVariantList detailRow(const QVariantList &own) const { return QVariantList {m_customer.key, m_key} + own; }

    void chooseDates()
    {
        const QDate &lastDay = m_shop.options.lastDay;
        // Intake falls between the customer's entry day and three years later, but never after the
        // last day.
        m_in = m_random.dayBetween(m_customer.since, std::min(lastDay, m_customer.since.addYears(3)));
        m_collected = m_in.addDays(-m_random.between(0, 45));
        // Collection is up to 45 days before intake. Start is 20 to 330 days after intake, the
        // estimate (with chance 80) 240 to 420 days after intake, finish 3 to 90 days after start,
        // and pickup 0 to 75 days after finish.
        m_start = m_in.addDays(m_random.between(20, 330));
        if (m_random.chance(80))
            m_estimate = m_in.addDays(m_random.between(240, 420));
        m_finish = m_start.addDays(m_random.between(3, 90));
        m_out = m_finish.addDays(m_random.between(0, 75));
        // Work not begun, not finished, or not picked up by the last day stays open.
        const bool neverPickedUp = m_random.chance(3);
        // Each later date is dropped when the one before it is: no start means no finish, and no
        // finish means no pickup. The estimate is kept even past the last day.
        if (m_start > lastDay)
            m_start = QDate();
        if (!m_start.isValid() || m_finish > lastDay)
            m_finish = QDate();
        if (!m_finish.isValid() || m_out > lastDay || neverPickedUp)
            m_out = QDate();
    }

    // For a per-unit pose the rate measure is always taken, and the base rate becomes rate times
    // value rounded to cents: 18.50 per unit at 52.3 gives 967.55. Other measures are taken with
    // chance 80, with values drawn in tenths.
    void measureAndPrice()
    {
        const PoseSpec &pose = *m_entry.pose;
        m_money.baseRate = m_entry.rate;
        for (const MeasureSpec &measure : m_entry.group->measures) {
            const bool pricesThePose = pose.perUnit && measure.name == pose.rateMeasure;
            if (!pricesThePose && !m_random.chance(80))
                continue;
            const double value = m_random.between(measure.lowestTenths, measure.highestTenths) / 10.0;
            m_draft.measures << detailRow({measure.name, value, measure.unit});
            if (pricesThePose) {
                m_calculationRate = m_entry.rate;
                m_calculationDistance = value;
                m_money.baseRate = RoundByFormat(QStringLiteral("0.00"), m_entry.rate * value);
            }
        }
    }

    void addMaterials()
    {
        for (const MaterialSpec &material : m_entry.materials)
            if (m_random.chance(90))
                m_draft.materials << detailRow({material.name, material.quantity, material.partCode});
    }

    void addLineItems()
    {
        const int roll = m_random.between(1, 100);
        // A roll of 1 to 50 gives no items, 51 to 80 one, 81 to 95 two, and 96 to 100 three.
        const int count = roll <= 50 ? 0 : roll <= 80 ? 1 : roll <= 95 ? 2 : 3;
        for (const PricedItem &item : m_random.pickSome(Vocabulary::LineItems(), count)) {
            const double rate = dollars(m_random.money(item.lowestCents, item.highestCents));
            // Each rate is in whole dollars and counts toward taxable or other items by the item's
            // tax flag, which is stored as "1" or "0".
            m_draft.lineItems << detailRow({item.name, rate, item.taxable ? QStringLiteral("1") : QStringLiteral("0")});
            (item.taxable ? m_money.taxableItems : m_money.otherItems) += rate;
        }
    }

    void chooseDiscountAndTax()
    {
        // With chance 12 the project gets a discount. With chance 40 that is an amount drawn from
        // the 2500 to 10000 range and cut to whole dollars; otherwise it is 5, 10, 15 or 20
        // percent.
        if (m_random.chance(12)) {
            m_money.discountIsAmount = m_random.chance(40);
            if (m_money.discountIsAmount) {
                m_money.discount = dollars(m_random.money(2500, 10000));
            } else {
                static const QList<int> percents {5, 10, 15, 20};
                m_money.discount = m_random.pick(percents);
            }
        }
        // The shop charges sales tax to customers of its own state.
        if (m_customer.state == m_shop.business.state)
            m_money.salesTax = m_shop.business.salesTax;
    }

    QDateTime paymentTime(const QDate &day)
    {
        // Payment times fall between 9:00:00 and 17:59:59.
        const int hour = m_random.between(9, 17);
        const int minute = m_random.between(0, 59);
        const int second = m_random.between(0, 59);
        return QDateTime(day, QTime(hour, minute, second));
    }

    void pay(const QDate &day, const QString &item, double amount)
    {
        // Nothing is recorded for a zero or negative amount, so a project already paid in full
        // gets no final payment row.
        if (amount <= 0)
            return;
        const QDateTime when = paymentTime(day);
        const QString method = m_random.pick(Vocabulary::PaymentMethods());
        m_draft.payments << detailRow({when, item, method, amount});
        m_money.payments += amount;
        m_lastPayment = std::max(m_lastPayment, day);
    }

    // A deposit when the mount comes in, now and then a part payment while it is worked
    // on, and the rest when it goes out (each on a day of its own: the time is the key).
    void addPayments()
    {
        if (m_random.chance(70))
            pay(m_in, QStringLiteral("Deposit"), dollars(m_money.baseRate * m_random.between(25, 50) / 100));
        // A part payment needs a finished mount. It falls from the day after intake to the day
        // before pickup, or the last day when the mount was not picked up, so its day differs from
        // the deposit and final days. It is half the balance at that point, in whole dollars.
        const QDate partDay = m_out.isValid() ? m_out.addDays(-1) : m_shop.options.lastDay;
        if (m_finish.isValid() && partDay > m_in && m_random.chance(30))
            pay(m_random.dayBetween(m_in.addDays(1), partDay), QStringLiteral("Payment"),
                dollars(m_money.outstanding() / 2));
        // The final payment clears whatever is outstanding after the payments before it; with
        // chance 6 a picked-up project skips it and keeps a balance.
        if (m_out.isValid() && m_random.chance(94))
            pay(m_out, QStringLiteral("Final payment"), m_money.outstanding());
    }

    void addRetained()
    {
        // Fish never get retained parts; other groups get one or two with chance 20.
        if (m_entry.group->fish || !m_random.chance(20))
            return;
        const int count = m_random.between(1, 2);
        for (const QString &part : m_random.pickSome(m_entry.group->retained, count)) {
            const int pieces = m_random.between(1, 2);
            const QString condition = m_random.pick(Vocabulary::RetainedConditions());
            m_draft.retained << detailRow({part, pieces, condition});
        }
    }

    void addCommission()
    {
        // Needs at least one agent. With chance 60 the commission is a percent from 5 to 15 with
        // no rate; otherwise it is a whole-dollar rate with no percent.
        if (m_shop.commissionAgents.isEmpty() || !m_random.chance(7))
            return;
        const int agent = m_random.pick(m_shop.commissionAgents);
        if (m_random.chance(60))
            m_draft.commissions << detailRow({agent, double(m_random.between(5, 15)), QVariant()});
        else
            m_draft.commissions << detailRow({agent, QVariant(), dollars(m_random.money(2500, 10000))});
    }

    // The deposit request, kept within the balance as the program keeps it.
    QVariantList depositRequest(double outstanding)
    {
        // Without a request the value is NULL and the symbol is the percent sign.
        if (!m_random.chance(35))
            return {QVariant(), QStringLiteral("%")};
        if (m_random.chance(60)) {
            static const QList<int> percents {25, 33, 50};
            // A percent request becomes 0 when the balance truncates to zero cents.
            const double percent = TruncateToCents(outstanding) == 0 ? 0 : m_random.pick(percents);
            return {percent, QStringLiteral("%")};
        }
        // An amount request is capped at the balance, and raised to 0 when the balance is
        // negative.
        const double amount = std::min(dollars(m_random.money(10000, 50000)), TruncateToCents(outstanding));
        return {std::max(amount, 0.0), DepositRequestAmountSymbol};
    }

    QString releasedTo()
    {
        // Only projects picked up by the last day name who took them.
        if (!m_out.isValid())
            return QString();
        return m_random.chance(85) ? m_customer.name : QStringLiteral("Hunting partner");
    }

    QString notes() { return m_random.chance(10) ? m_random.pick(Vocabulary::ProjectNotes()) : QString(); }

    QDate lastChange() const
    {
        // Takes the latest of intake, start, finish, pickup and last payment; the estimate does
        // not count.
        QDate last = m_in;
        for (const QDate &day : {m_start, m_finish, m_out, m_lastPayment})
            if (day.isValid())
                last = std::max(last, day);
        return last;
    }

    QString gender()
    {
        if (m_entry.group->fish)
            return QStringLiteral("Unknown");
        // Fish are always Unknown; others are Male on 1 to 70, Female on 71 to 90, and Unknown
        // above that.
        const int roll = m_random.between(1, 100);
        return roll <= 70 ? QStringLiteral("Male") : roll <= 90 ? QStringLiteral("Female") : QStringLiteral("Unknown");
    }

    QVariantList projectRow()
    {
        // Draws happen in statement order before the row is built, and the list below must match
        // the PROJECT column order in ProjectWriters one for one.
        const QString action = m_random.pick(m_entry.actions);
        const int licence = m_random.between(10000000, 99999999);
        const QString tag
            = m_entry.group->fish ? QString() : QStringLiteral("T%1").arg(m_random.between(100000, 999999));
        const QString area = m_random.pick(huntingAreas());
        const QString condition = m_random.pick(m_entry.group->conditions);
        const QString sex = gender();
        const QString who = releasedTo();
        const QString note = notes();
        const int printNotes = !note.isEmpty() && m_random.chance(30) ? 1 : 0;
        const double outstanding = m_money.outstanding();
        const QVariantList deposit = depositRequest(outstanding);
        // The licence is the customer's state followed by the eight-digit number, as in
        // "MT-12345678". The calculation distance is NULL unless a measure priced the pose.
        return {m_customer.key, m_key, m_entry.species->name, m_entry.pose->name, action,
            QStringLiteral("%1-%2").arg(m_customer.state).arg(licence), tag, dateOrNull(m_collected), area, condition,
            sex, dateOrNull(m_in), dateOrNull(m_out), who, dateOrNull(m_start), dateOrNull(m_estimate),
            dateOrNull(m_finish), note, m_money.baseRate, numberOrNull(m_money.discount),
            m_money.discountIsAmount ? DiscountAmountSymbol : QStringLiteral("%"), numberOrNull(m_money.salesTax),
            deposit.at(0), deposit.at(1), m_money.payments, m_money.taxableItems, m_money.otherItems, outstanding,
            m_calculationRate, m_calculationRate != 0 ? QVariant(m_calculationDistance) : QVariant(), m_in,
            m_draft.lastChange, printNotes};
    }

    const ShopContext &m_shop;
    ShopRandom &m_random;
    const CustomerFacts &m_customer;
    const int m_key;
    const CatalogueEntry &m_entry;
    ProjectDraft m_draft;
    ProjectMoney m_money;
    double m_calculationRate = 0;
    double m_calculationDistance = 0;
    QDate m_collected, m_in, m_start, m_estimate, m_finish, m_out;
    QDate m_lastPayment;
};

} // namespace

ProjectDraft DraftProject(const ShopContext &shop, ShopRandom &random, const CustomerFacts &customer, int projectKey)
{
    return ProjectDrafter(shop, random, customer, projectKey).draft();
}

// Project rows are declared dependent on the given customers writer, and every detail table on the
// project writer.
ProjectWriters::ProjectWriters(const QSqlDatabase &db, TableWriter &customers)
    : m_projects(db, QStringLiteral("PROJECT"),
        names({"CUSTOMER_KEY", "PROJECT_KEY", "SPECIES_KEY", "POSE_KEY", "ACTION_KEY", "PROJECT_HUNTING_LICENSE",
            "PROJECT_HUNTING_TAG", "PROJECT_DATE_COLLECTED", "PROJECT_LOCATION_COLLECTED", "PROJECT_SPECIES_CONDITION",
            "PROJECT_SPECIES_GENDER", "PROJECT_DATE_IN", "PROJECT_DATE_OUT", "PROJECT_WHO_OUT", "PROJECT_DATE_START",
            "EXPAND_DATE1", "PROJECT_DATE_FINISH", "PROJECT_MISCELLANIOUS_BLOB", "PROJECT_BASE_RATE",
            "PROJECT_DISCOUNT", "EXPAND_CHAR10", "PROJECT_SALES_TAX", "PROJECT_DEPOSIT_REQUEST", "EXPAND_CHAR16",
            "PROJECT_BALANCE_PAY", "PROJECT_BALANCE_TAX_LINEITEM", "PROJECT_BALANCE_LINEITEM",
            "PROJECT_BALANCE_OUTSTANDING", "PROJECT_CALCULATION_RATE", "PROJECT_CALCULATION_DISTANCE",
            "PROJECT_ENTRY_DATE", "PROJECT_MODIFY_DATE", "EXPAND_INT1"})),
      m_materials(db, QStringLiteral("PROJECT_MATERIAL"),
          detailColumns({"MATERIAL_KEY", "PROJECT_MATERIAL_QUANTITY", "PROJECT_MATERIAL_PART"})),
      m_measures(db, QStringLiteral("PROJECT_MEASURE"),
          detailColumns({"MEASURE_KEY", "PROJECT_MEASURE_VALUE", "PROJECT_MEASURE_UNIT"})),
      m_lineItems(db, QStringLiteral("PROJECT_LINE_ITEM"),
          detailColumns({"LINE_ITEM_KEY", "PROJECT_LINE_ITEM_RATE", "PROJECT_LINE_ITEM_OPTION_TAX"})),
      m_payments(db, QStringLiteral("PROJECT_PAYMENT"),
          detailColumns({"DATETIME_KEY", "PROJECT_PAYMENT_ITEM", "EXPAND_CHAR10", "PROJECT_PAYMENT_AMOUNT"})),
      m_retained(db, QStringLiteral("PROJECT_RETAINED"),
          detailColumns({"RETAINED_KEY", "RETAINED_COUNT", "RETAINED_CONDITION"})),
      m_commissions(db, QStringLiteral("PROJECT_COMMISSION"),
          detailColumns({"COMMISSION_KEY", "PROJECT_COMMISSION_PERCENT", "PROJECT_COMMISSION_RATE"}))
{
    m_projects.dependsOn(customers);
    for (TableWriter *detail : {&m_materials, &m_measures, &m_lineItems, &m_payments, &m_retained, &m_commissions})
        detail->dependsOn(m_projects);
}

void ProjectWriters::write(const ProjectDraft &draft)
{
    // The project row goes in before any of its details.
    m_projects.add(draft.project);
    const auto addAll = [](TableWriter &writer, const QList<QVariantList> &rows) {
        for (const QVariantList &row : rows)
            writer.add(row);
    };
    addAll(m_materials, draft.materials);
    addAll(m_measures, draft.measures);
    addAll(m_lineItems, draft.lineItems);
    addAll(m_payments, draft.payments);
    addAll(m_retained, draft.retained);
    addAll(m_commissions, draft.commissions);
}

void ProjectWriters::finish(ShopContext &shop)
{
    // Projects are finished before their detail tables.
    for (TableWriter *writer :
        {&m_projects, &m_materials, &m_measures, &m_lineItems, &m_payments, &m_retained, &m_commissions})
        shop.finish(*writer);
}
