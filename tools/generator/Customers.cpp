// Customers: names from many backgrounds (apostrophes, letters beyond ASCII), addresses
// mostly near the shop, a few second addresses, user-field values, and their projects.
#include "Addresses.h"
#include "Projects.h"
#include "ShopContext.h"
#include "ShopRandom.h"

namespace {

// The values added in make must follow this column order one for one.
QStringList customerColumns()
{
    QStringList columns;
    for (const char *name : {"CUSTOMER_LAST_NAME_KEY", "CUSTOMER_FIRST_NAME_KEY", "CUSTOMER_KEY", "CUSTOMER_P_ADDRESS1",
             "CUSTOMER_P_ADDRESS2", "CUSTOMER_P_CITY", "CUSTOMER_P_STATE", "CUSTOMER_P_ZIP", "CUSTOMER_P_COUNTRY",
             "CUSTOMER_S_ADDRESS1", "CUSTOMER_S_ADDRESS2", "CUSTOMER_S_CITY", "CUSTOMER_S_STATE", "CUSTOMER_S_ZIP",
             "CUSTOMER_S_COUNTRY", "CUSTOMER_S_USE_FLAG", "CUSTOMER_ENTRY_DATE", "CUSTOMER_MODIFY_DATE",
             "CUSTOMER_BLOB", "CUSTOMER_BALANCE_OUTSTANDING"})
        columns << QString::fromLatin1(name);
    return columns;
}

// Projects per customer: a binomial count with the asked mean, so most customers have
// a few and some have none.
int projectCount(ShopRandom &random, double mean)
{
    if (mean <= 0)
        return 0;
    // The trials are twice the rounded-up mean, and each one succeeds with the mean's share of
    // them in thousandths. Mean 3 gives 6 trials at 500, mean 2.5 gives 6 at 417, and mean 0.3
    // gives 2 at 150.
    const int trials = std::max(1, 2 * int(std::ceil(mean)));
    return random.successes(trials, int(std::lround(1000 * mean / trials)));
}

// Letters a to z of the name, accents dropped, for an e-mail address.
QString mailName(const QString &name)
{
    QString plain;
    // Decomposition splits an accented letter into its base letter and a combining mark, and the
    // a-to-z filter then drops the mark: "José" gives "jose" and "O'Neil" gives "oneil".
    for (const QChar c : name.normalized(QString::NormalizationForm_D).toLower())
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            plain += c;
    return plain;
}

class CustomerMaker
{
public:
    // Needs WriteBusiness to have run first: local places are those in the shop's state, which
    // always include the shop's own home. Project rows are declared dependent on customer rows.
    explicit CustomerMaker(ShopContext &shop)
        : m_shop(shop),
          m_random(shop.options.seed, quint32(ShopPart::Customers)),
          m_customers(shop.db, QStringLiteral("CUSTOMER"), customerColumns()),
          m_userValues(shop.db, QStringLiteral("CUSTOMER_USER"),
              {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("CUSTOMER_USER_ID_KEY"),
                  QStringLiteral("CUSTOMER_USER_VALUE_KEY")}),
          m_projects(shop.db, m_customers)
    {
        m_userValues.dependsOn(m_customers);
        for (const Place &place : Vocabulary::Places())
            if (place.state == shop.business.state)
                m_localPlaces.append(place);
    }

    void makeAll()
    {
        const int total = m_shop.options.customers;
        // Entry dates are spread evenly over the history: customer index i of total starts days *
        // i / total days after the first day, so index 500 of 1000 over 2191 days starts 1095 days
        // in.
        const qint64 days = m_shop.firstDay.daysTo(m_shop.options.lastDay);
        for (int i = 0; i < total; ++i)
            make(i + 1, m_shop.firstDay.addDays(days * i / std::max(total, 1)));
        // Customers are finished first, then their user values, then projects and their details.
        m_shop.finish(m_customers);
        m_shop.finish(m_userValues);
        m_projects.finish(m_shop);
    }

private:
    void make(int key, const QDate &since)
    {
        const QString first = m_random.pick(Vocabulary::FirstNames());
        const QString last = m_random.pick(Vocabulary::LastNames());
        // With chance 55 the customer lives in the shop's state; otherwise the place is drawn from
        // all places.
        const Place &home = m_random.chance(55) ? m_random.pick(m_localPlaces) : m_random.pick(Vocabulary::Places());
        const Address primary = MakeAddress(m_random, home);
        Address secondary;
        int useSecondary = 0;
        // A few customers get a second address, and some of those have it flagged for use.
        if (m_random.chance(6)) {
            secondary = MakeAddress(m_random, m_random.pick(Vocabulary::Places()));
            useSecondary = m_random.chance(35) ? 1 : 0;
        }
        const QString note = m_random.chance(8) ? m_random.pick(Vocabulary::CustomerNotes()) : QString();

        // The primary address's state decides sales tax and prefixes the hunting licence of every
        // project of this customer.
        const CustomerFacts facts {key, first + QLatin1Char(' ') + last, primary.state, since};
        QList<ProjectDraft> drafts;
        double balance = 0;
        QDate modified = since;
        const int projects = projectCount(m_random, m_shop.options.projectsPerCustomer);
        for (int p = 0; p < projects; ++p) {
            // Project keys run on across all customers, starting at 1.
            drafts << DraftProject(m_shop, m_random, facts, ++m_lastProjectKey);
            balance += drafts.last().outstanding;
            modified = std::max(modified, drafts.last().lastChange);
        }
        // The customer row is written after the drafts because it carries their summed outstanding
        // balance, and their latest change as its modify date; project rows follow it.
        m_customers.add({last, first, key, primary.line1, primary.line2, primary.city, primary.state, primary.zip,
            primary.country, secondary.line1, secondary.line2, secondary.city, secondary.state, secondary.zip,
            secondary.country, useSecondary, since, modified, note, balance});
        addUserValues(key, first, last);
        for (const ProjectDraft &draft : std::as_const(drafts))
            m_projects.write(draft);
    }

    void addUserValues(int key, const QString &first, const QString &last)
    {
        // Needs at least the four fields the code writes to. About a third of customers get any
        // values, and each of those gets a phone number.
        if (m_shop.customerUserFields.size() < 4 || !m_random.chance(35))
            return;
        const QStringList &fields = m_shop.customerUserFields;
        m_userValues.add({key, fields.at(0), MakePhoneNumber(m_random)});
        if (m_random.chance(60)) {
            static const QStringList domains {
                QStringLiteral("example.com"), QStringLiteral("example.net"), QStringLiteral("example.org")};
            // First initial plus last name, at most 16 letters: "Ann" and "Lee" give "alee".
            const QString local = (mailName(first).left(1) + mailName(last)).left(16);
            m_userValues.add({key, fields.at(1), local + QLatin1Char('@') + m_random.pick(domains)});
        }
        if (m_random.chance(30))
            m_userValues.add({key, fields.at(2), m_random.pick(Vocabulary::HuntingClubs())});
        if (m_random.chance(15)) {
            const QString referrer = m_random.pick(Vocabulary::FirstNames());
            m_userValues.add({key, fields.at(3), referrer + QLatin1Char(' ') + m_random.pick(Vocabulary::LastNames())});
        }
        // The fifth field is only filled when the list has one.
        if (fields.size() > 4 && m_random.chance(40))
            m_userValues.add({key, fields.at(4), m_random.chance(70) ? QStringLiteral("Yes") : QStringLiteral("No")});
    }

    ShopContext &m_shop;
    ShopRandom m_random;
    TableWriter m_customers;
    TableWriter m_userValues;
    ProjectWriters m_projects;
    QList<Place> m_localPlaces;
    int m_lastProjectKey = 0;
};

} // namespace

void WriteCustomers(ShopContext &shop)
{
    CustomerMaker(shop).makeAll();
}
