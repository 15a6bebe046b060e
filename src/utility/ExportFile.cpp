#include "utility/ExportFile.h"

#include "data/DatabaseError.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "data/RowReader.h"
#include "data/SafeFile.h"
#include "data/ValueRoutines.h"
#include "platform/RichTextFormat.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString CustomerSql = QStringLiteral(
    "SELECT CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_KEY, CUSTOMER_P_ADDRESS1, "
    "CUSTOMER_P_ADDRESS2, CUSTOMER_P_CITY, CUSTOMER_P_STATE, CUSTOMER_P_ZIP, CUSTOMER_P_COUNTRY, "
    "CUSTOMER_S_ADDRESS1, CUSTOMER_S_ADDRESS2, CUSTOMER_S_CITY, CUSTOMER_S_STATE, CUSTOMER_S_ZIP, "
    "CUSTOMER_S_COUNTRY, CUSTOMER_S_USE_FLAG, CUSTOMER_ENTRY_DATE, CUSTOMER_MODIFY_DATE, CUSTOMER_BLOB, "
    "CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER "
    "ORDER BY CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY");

// The lines of one vendor come in a fixed order (invoice, then part), so that the same
// data always gives the same file.
const QString ExpenseSql
    = QStringLiteral("SELECT V.VENDOR_NAME_KEY, I.INVOICE_ID, I.INVOICE_DATE, L.PART_KEY, L.INVOICE_TAX_CATEGORY, "
                     "L.INVOICE_PART_QUANTITY, L.INVOICE_PART_PRICE "
                     "FROM INVOICE_PART L "
                     "JOIN INVOICE I ON I.VENDOR_KEY = L.VENDOR_KEY AND I.INVOICE_KEY = L.INVOICE_KEY "
                     "JOIN VENDOR V ON V.VENDOR_KEY = I.VENDOR_KEY "
                     "ORDER BY V.VENDOR_NAME_KEY, V.VENDOR_KEY, I.INVOICE_KEY, L.PART_KEY");

// Payments of the projects of the customer file, customer by customer; within a
// customer by project, then by the payment's date and time.
const QString IncomeSql
    = QStringLiteral("SELECT P.CUSTOMER_KEY, P.PROJECT_KEY, P.DATETIME_KEY, P.EXPAND_CHAR10, P.PROJECT_PAYMENT_ITEM, "
                     "P.PROJECT_PAYMENT_AMOUNT "
                     "FROM PROJECT_PAYMENT P "
                     "JOIN PROJECT J ON J.CUSTOMER_KEY = P.CUSTOMER_KEY AND J.PROJECT_KEY = P.PROJECT_KEY "
                     "JOIN CUSTOMER C ON C.CUSTOMER_KEY = J.CUSTOMER_KEY "
                     "ORDER BY P.CUSTOMER_KEY, P.PROJECT_KEY, P.DATETIME_KEY");

const QStringList CustomerTitles {QStringLiteral("Last Name"), QStringLiteral("First Name"),
    QStringLiteral("Customer Number"), QStringLiteral("Primary Address Line 1"),
    QStringLiteral("Primary Address Line 2"), QStringLiteral("Primary Address City"),
    QStringLiteral("Primary Address State"), QStringLiteral("Primary Address Zip Code"),
    QStringLiteral("Primary Address Country"), QStringLiteral("Secondary Address Line 1"),
    QStringLiteral("Secondary Address Line 2"), QStringLiteral("Secondary Address City"),
    QStringLiteral("Secondary Address State"), QStringLiteral("Secondary Address Zip Code"),
    QStringLiteral("Secondary Address Country"), QStringLiteral("Secondary Address Use Flag"),
    QStringLiteral("Entry Date"), QStringLiteral("Modify Date"), QStringLiteral("CUSTOMER_BLOB"),
    QStringLiteral("Outstanding Balance")};
const QStringList ExpenseTitles {QStringLiteral("Vendor"), QStringLiteral("Invoice"), QStringLiteral("Date"),
    QStringLiteral("Item"), QStringLiteral("Tax Category"), QStringLiteral("Amount")};
const QStringList IncomeTitles {QStringLiteral("Customer Number"), QStringLiteral("Project Number"),
    QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Amount")};

// The customer columns by how their value is written.
enum class TCustomerColumn { Text, Whole, Date, Notes, Balance };
constexpr TCustomerColumn CustomerColumns[] {TCustomerColumn::Text, TCustomerColumn::Text, TCustomerColumn::Whole,
    TCustomerColumn::Text, TCustomerColumn::Text, TCustomerColumn::Text, TCustomerColumn::Text, TCustomerColumn::Text,
    TCustomerColumn::Text, TCustomerColumn::Text, TCustomerColumn::Text, TCustomerColumn::Text, TCustomerColumn::Text,
    TCustomerColumn::Text, TCustomerColumn::Text, TCustomerColumn::Whole, TCustomerColumn::Date, TCustomerColumn::Date,
    TCustomerColumn::Notes, TCustomerColumn::Balance};

QString textOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString wholeNumberText(const QVariant &value)
{
    const QVariant number = ToKind(TFieldKind::Integer, value);
    return number.isNull() ? QString() : QString::number(number.toLongLong());
}

double numberOf(const QVariant &value)
{
    return ToKind(TFieldKind::Number, value).toDouble();
}

// The date as the program shows it. The date columns hold no time, and of a payment's
// date and time the file takes the date alone; reading them as dates keeps the time zone
// out of every row.
QString dateText(const QVariant &value)
{
    return DateText(ToKind(TFieldKind::Date, value).toDate());
}

// The notes' plain text, its lines joined by single blanks.
QString notesLine(const QVariant &value)
{
    if (value.isNull())
        return {};
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    QStringList lines;
    for (const QString &line : StoredTextAsPlainText(textOf(value)).split(lineBreaks)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(QLatin1Char(' '));
}

// One line of the file, field by field, built in UTF-8: the characters it changes are
// all ASCII, so they are found byte by byte.
class TExportLine
{
public:
    explicit TExportLine(TExportFields fields) : m_fields(fields) { }

    // A text field: line breaks and tabs as blanks, and in the plain form a comma too
    // (ReplaceChar's comma to blank, done in the same pass over the text).
    void Text(QByteArrayView utf8)
    {
        startField();
        if (needsNoChange(utf8))
            m_line += utf8;
        else
            appendChanged(utf8);
        endField();
    }
    void Text(const QString &text) { Text(QByteArrayView(text.toUtf8())); }

    // Numbers go as they are written, except that a decimal comma would split the plain
    // form's field in two: there it is a point.
    void Number(QString text)
    {
        if (m_fields == TExportFields::Plain)
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        startField();
        m_line += text.toUtf8();
        endField();
    }

    // Ends the line with CR LF; the next field starts the next line.
    void EndLine()
    {
        m_line += "\r\n";
        m_first = true;
    }

    // The lines written so far; the builder keeps its room for the next ones.
    QByteArray Take()
    {
        QByteArray bytes(m_line);
        m_line.resize(0);
        return bytes;
    }
    qsizetype Size() const { return m_line.size(); }

private:
    bool isSpecial(char c) const
    {
        return c == '\r' || c == '\n' || c == '\t' || c == (m_fields == TExportFields::Plain ? ',' : '"');
    }

    // Most fields have nothing to change and go in as one piece.
    bool needsNoChange(QByteArrayView utf8) const
    {
        return std::none_of(utf8.cbegin(), utf8.cend(), [this](char c) { return isSpecial(c); });
    }

    void appendChanged(QByteArrayView utf8)
    {
        for (const char c : utf8) {
            if (!isSpecial(c))
                m_line += c;
            else if (c == '"')
                m_line += "\"\"";
            else
                m_line += ' ';
        }
    }

    void startField()
    {
        if (!m_first)
            m_line += ',';
        m_first = false;
        if (m_fields == TExportFields::Quoted)
            m_line += '"';
    }

    void endField()
    {
        if (m_fields == TExportFields::Quoted)
            m_line += '"';
    }

    TExportFields m_fields;
    QByteArray m_line;
    bool m_first = true;
};

// The file being written, in blocks, through the safe save: the earlier file is
// replaced only when this one is whole.
class TExportOutput
{
public:
    explicit TExportOutput(const QString &fileName) : m_file(QDir::toNativeSeparators(fileName))
    {
        if (!m_file.Open())
            throw EPelidor(m_file.ErrorText());
    }

    // Writes what the line builder holds once it has grown to a block.
    void Add(TExportLine &lines, bool last = false)
    {
        if (last || lines.Size() >= BlockSize)
            write(lines.Take());
    }

    void Commit()
    {
        if (!m_file.Commit())
            throw EPelidor(m_file.ErrorText());
    }

private:
    static constexpr qsizetype BlockSize = 1 << 20; // bytes

    void write(const QByteArray &bytes)
    {
        if (m_file.write(bytes) != bytes.size())
            throw EPelidor(m_file.ErrorText());
    }

    TSafeFile m_file;
};

// The texts of the values a file repeats most: a shop's customers share a few thousand
// dates and many balances, and each is worked out once per file.
class TRepeatedTexts
{
public:
    // A date column as the program shows it, known by its stored text.
    QByteArrayView Date(TRowReader &rows, int column)
    {
        const QByteArrayView stored = rows.Utf8(column);
        auto found = m_dates.constFind(stored.toByteArray());
        if (found == m_dates.cend())
            found = m_dates.insert(stored.toByteArray(), dateText(rows.Value(column)).toUtf8());
        return *found;
    }

    // An amount as the program settles it, in general form (12.5).
    QString Amount(const QVariant &value)
    {
        if (value.isNull())
            return {};
        const double number = numberOf(value);
        auto found = m_amounts.constFind(number);
        if (found == m_amounts.cend())
            found = m_amounts.insert(number, NumberText(TruncateToCents(number)));
        return *found;
    }

private:
    QHash<QByteArray, QByteArray> m_dates;
    QHash<double, QString> m_amounts;
};

// Every row of the statement through the line writer; a failed read throws, so the file
// is never taken as whole when the database stopped giving rows.
template <class WriteRow>
void writeRows(QSqlDatabase db, const QString &sql, TExportLine &line, TExportOutput &output, WriteRow writeRow)
{
    TRowReader rows(db, sql);
    TRepeatedTexts repeated;
    while (rows.Next()) {
        writeRow(rows, repeated, line);
        line.EndLine();
        output.Add(line);
    }
}

void customerRow(TRowReader &rows, TRepeatedTexts &repeated, TExportLine &line)
{
    int column = 0;
    for (const TCustomerColumn kind : CustomerColumns) {
        switch (kind) {
        case TCustomerColumn::Text:
            line.Text(rows.Utf8(column));
            break;
        case TCustomerColumn::Whole:
            line.Text(wholeNumberText(rows.Value(column)));
            break;
        case TCustomerColumn::Date:
            line.Text(repeated.Date(rows, column));
            break;
        case TCustomerColumn::Notes:
            line.Text(notesLine(rows.Value(column)));
            break;
        case TCustomerColumn::Balance:
            line.Number(repeated.Amount(rows.Value(column)));
            break;
        }
        ++column;
    }
}

void expenseRow(TRowReader &rows, TRepeatedTexts &repeated, TExportLine &line)
{
    line.Text(rows.Utf8(0));
    line.Text(rows.Utf8(1));
    line.Text(QString::fromUtf8(repeated.Date(rows, 2)).left(10));
    line.Text(rows.Utf8(3));
    line.Text(rows.Utf8(4));
    const double amount = RoundByFormat(QStringLiteral("0.00"), numberOf(rows.Value(5)) * numberOf(rows.Value(6)));
    line.Number(FormatMoney(amount));
}

void incomeRow(TRowReader &rows, TRepeatedTexts &repeated, TExportLine &line)
{
    line.Text(wholeNumberText(rows.Value(0)));
    line.Text(wholeNumberText(rows.Value(1)));
    line.Text(QString::fromUtf8(repeated.Date(rows, 2)).left(10));
    line.Text(textOf(rows.Value(3)) + QLatin1Char(' ') + textOf(rows.Value(4)));
    line.Number(FormatMoney(numberOf(rows.Value(5))));
}

} // namespace

QString DefaultExportFileName(TExportType type)
{
    static const char *const names[] = {"Customer.CSV", "Expense.CSV", "Income.CSV"};
    // Not every account has a documents folder; a default that cannot be written is no default.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QString::fromLatin1(names[int(type)]));
}

QString ExportQuery(TExportType type)
{
    switch (type) {
    case TExportType::Expense:
        return ExpenseSql;
    case TExportType::Income:
        return IncomeSql;
    case TExportType::Customer:
        break;
    }
    return CustomerSql;
}

bool ExportTypeFromName(const QString &name, TExportType &type)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("customer"))
        type = TExportType::Customer;
    else if (lower == QLatin1String("expense"))
        type = TExportType::Expense;
    else if (lower == QLatin1String("income"))
        type = TExportType::Income;
    else
        return false;
    return true;
}

void WriteExportFile(QSqlDatabase db, TExportType type, const QString &fileName, TExportFields fields)
{
    TExportOutput output(fileName);
    TExportLine line(fields);
    const auto titles = [&](const QStringList &texts) {
        for (const QString &text : texts)
            line.Text(text);
        line.EndLine();
    };
    switch (type) {
    case TExportType::Customer:
        titles(CustomerTitles);
        writeRows(db, ExportQuery(TExportType::Customer), line, output, customerRow);
        break;
    case TExportType::Expense:
        titles(ExpenseTitles);
        writeRows(db, ExportQuery(TExportType::Expense), line, output, expenseRow);
        break;
    case TExportType::Income:
        titles(IncomeTitles);
        writeRows(db, ExportQuery(TExportType::Income), line, output, incomeRow);
        break;
    }
    output.Add(line, true);
    output.Commit();
}
