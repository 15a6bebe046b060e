// The purchase-invoice screen: the total kept from the lines, charges and credits, the
// Detail page only for a posted invoice, the pages' questions, the sort, the line amount,
// all or nothing for a line and its total, and receiving an invoice into stock.
#include "PurchasingTestSupport.h"
#include "RefusingTrigger.h"
#include "ScriptedDialogs.h"
#include "ShopFixture.h"

#include "data/DataModule.h"
#include "data/InvoiceReceiving.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBText.h"
#include "platform/DataGrid.h"
#include "purchasing/InvoiceRules.h"
#include "purchasing/SuppliesAcquire.h"
#include "purchasing/SuppliesOnHand.h"
#include "purchasing/SuppliesRules.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using namespace purchasing_test;
using namespace test_sql;

namespace {

// Every test seeds at most this one vendor, key 1.
constexpr int Vendor = 1;

// Invoices and Parts are the data module's shared queries that the screen is bound to, so tests
// read and change the same rows the screen shows.
TDataSet &Invoices()
{
    return *DataModule_PLD->wwQuery_INVOICE;
}

TDataSet &Parts()
{
    return *DataModule_PLD->wwQuery_INVOICE_PART;
}

// Sets a field by column name through the dataset, as a typed entry would.
void setField(TDataSet &dataSet, const char *column, const QVariant &value)
{
    dataSet.FieldByName(QString::fromLatin1(column)).SetValue(value);
}

// Counts every stored invoice line. Each test seeds at most one invoice, so this is that invoice's
// line count.
int storedLines()
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM INVOICE_PART"));
}

} // namespace

class TestSuppliesAcquire : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new shop fixture and dialog script for each test, so no rows or planned answers carry
        // over from one test to the next.
        m_shop = std::make_unique<ShopFixture>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The screen goes first, while the data it is bound to and the dialog script still exist.
        m_screen.reset();
        m_dialogs.reset();
        m_shop.reset();
    }

    void theWorkedExampleTotals24_25WithItsAmounts()
    {
        // Lines of 2 x 3.50 = 7.00 and 1.5 x 10.00 = 15.00 give 22.00. Tax 1.00, shipping 2.00 and
        // other expense 0.50 add 3.50, and the discount 1.00 and other credit 0.25 take off 1.25,
        // so 22.00 + 3.50 - 1.25 = 24.25.
        seedExampleInvoice();
        openOnDetail();
        addLine(QStringLiteral("GE-10"), 2, 3.50);
        addLine(QStringLiteral("FM-20"), 1.5, 10.00);
        // No message box may have been shown; on failure, the texts that were shown are printed.
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        QCOMPARE(StoredTotal(Vendor, 1), 24.25);
        // The screen shows the stored total with two decimals.
        QCOMPARE(m_screen->DBText_Total->text(), QStringLiteral("24.25"));
        QCOMPARE(amountShown(QStringLiteral("GE-10")), QStringLiteral("7.00"));
        QCOMPARE(amountShown(QStringLiteral("FM-20")), QStringLiteral("15.00"));
        // Posting a line also stamps the invoice's modify date with the program's today.
        QCOMPARE(Invoices().FieldByName(QStringLiteral("INVOICE_MODIFY_DATE")).AsDate(), ProgramToday());
    }

    void deletingALineLowersTheTotalAtOnce()
    {
        seedExampleInvoice();
        openOnDetail();
        addLine(QStringLiteral("GE-10"), 2, 3.50);
        addLine(QStringLiteral("FM-20"), 1.5, 10.00);
        QVERIFY(Parts().Locate(QStringLiteral("PART_KEY"), QStringLiteral("FM-20")));
        // The navigator deletes the current line, which is why FM-20 is located first.
        m_screen->DBNavigator1->BtnClick(nbDelete);
        QCOMPARE(storedLines(), 1);
        // Without FM-20's 15.00, the total is 7.00 + 3.50 - 1.25 = 9.25.
        QCOMPARE(StoredTotal(Vendor, 1), 9.25);
        QCOMPARE(m_screen->DBText_Total->text(), QStringLiteral("9.25"));
        // The remaining line becomes the current one.
        QCOMPARE(Parts().FieldByName(QStringLiteral("PART_KEY")).AsString(), QStringLiteral("GE-10"));
    }

    // The second write of a line post, the total, is refused: the line is not stored
    // either, and the grid keeps what was typed.
    void aRefusedTotalLeavesTheLineUnstored()
    {
        seedExampleInvoice(QStringLiteral("REFUSED"));
        openOnDetail();
        // From here on, updates of the invoice row whose identification is REFUSED are refused, so
        // the line post fails when it writes the total.
        RefuseRowsOf(*m_shop->db, QStringLiteral("UPDATE"), QStringLiteral("INVOICE"), QStringLiteral("INVOICE_ID"),
            QStringLiteral("REFUSED"));
        addLine(QStringLiteral("GE-10"), 2, 3.50);
        QVERIFY2(m_dialogs->texts().join(u'|').contains(QStringLiteral("row refused")),
            qPrintable(m_dialogs->texts().join(u'|')));
        // The line insert is rolled back together with the failed total, leaving no line and the
        // seeded total of 0.
        QCOMPARE(storedLines(), 0);
        QCOMPARE(StoredTotal(Vendor, 1), 0.0);
        // The parts dataset stays in insert, so what was typed can still be corrected or
        // cancelled.
        QCOMPARE(Parts().State(), dsInsert);
    }

    // The same for a delete: the line stays when its total cannot be written.
    void aRefusedTotalKeepsADeletedLine()
    {
        seedExampleInvoice(QStringLiteral("REFUSED"));
        openOnDetail();
        // The line is added before the refusal is set up, so the line and its total of 9.25 are
        // stored.
        addLine(QStringLiteral("GE-10"), 2, 3.50);
        RefuseRowsOf(*m_shop->db, QStringLiteral("UPDATE"), QStringLiteral("INVOICE"), QStringLiteral("INVOICE_ID"),
            QStringLiteral("REFUSED"));
        try {
            // Delete is called directly rather than through PostAsClicked, so the refusal arrives
            // as an exception; if none comes, the test fails.
            Parts().Delete();
            QFAIL("the delete went through");
        } catch (const std::exception &) { }
        QCOMPARE(storedLines(), 1);
        QCOMPARE(StoredTotal(Vendor, 1), 9.25);
    }

    void editingAnAmountOnMainRecomputesTheTotal()
    {
        seedExampleInvoice();
        openOnDetail();
        addLine(QStringLiteral("GE-10"), 2, 3.50);
        // With one line of 7.00, raising shipping from 2.00 to 12.00 gives 7.00 + 1.00 + 12.00 +
        // 0.50 - 1.25 = 19.25.
        m_screen->SelectPage(TForm_SuppliesAcquire::MainPage);
        Invoices().Edit();
        setField(Invoices(), "INVOICE_SHIPPING_AMT", 12.00);
        // Posting the invoice itself recomputes the total from its lines and amounts.
        PostAsClicked(Invoices());
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        QCOMPARE(StoredTotal(Vendor, 1), 19.25);
    }

    void aNewInvoiceHasNoDetailTabUntilPosted()
    {
        SeedVendor(Vendor, QStringLiteral("Prairie Supply"));
        openScreen();
        // No invoice exists yet, so the Detail page is hidden.
        QVERIFY(!m_screen->DetailTabVisible());
        m_screen->DBNavigator1->BtnClick(nbInsert);
        // Insert moves the focus to the identification edit.
        QCOMPARE(m_screen->focusWidget(), m_screen->wwDBEdit_InvoiceIdentification);
        // The leading and trailing blanks are gone after the post, which stores B-7.
        setField(Invoices(), "INVOICE_ID", QStringLiteral("  B-7  "));
        setField(Invoices(), "INVOICE_DATE", QDate(2024, 5, 2));
        setField(Invoices(), "INVOICE_TAX_AMT", 1.5);
        // The Detail page stays hidden and the vendor grid stays disabled until the new invoice is
        // posted.
        QVERIFY(!m_screen->DetailTabVisible());
        QVERIFY(!m_screen->wwDBGrid_Vendor->isEnabled());
        PostAsClicked(Invoices());
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        QVERIFY(m_screen->DetailTabVisible());
        QVERIFY(m_screen->wwDBGrid_Vendor->isEnabled());
        QCOMPARE(Scalar(QStringLiteral("SELECT INVOICE_ID FROM INVOICE")).toString(), QStringLiteral("B-7"));
        // The vendor's first invoice gets key 1.
        QCOMPARE(Scalar(QStringLiteral("SELECT INVOICE_KEY FROM INVOICE")).toInt(), 1);
        // Only the tax was set, so the total is 1.5.
        QCOMPARE(StoredTotal(Vendor, 1), 1.5);
    }

    // A new invoice is dated today, so an invoice typed on the day it came needs no pick.
    void aNewInvoiceStartsDatedToday()
    {
        SeedVendor(Vendor, QStringLiteral("Prairie Supply"));
        openScreen();
        m_screen->DBNavigator1->BtnClick(nbInsert);
        // Both the field and the date picker start at the program's today.
        QCOMPARE(Invoices().FieldByName(QStringLiteral("INVOICE_DATE")).AsDate(), ProgramToday());
        QCOMPARE(m_screen->wwDBDateTimePicker_InvoiceDate->DateTime().date(), ProgramToday());
        setField(Invoices(), "INVOICE_ID", QStringLiteral("B-8"));
        PostAsClicked(Invoices());
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        // The post stores that date even though the user never set one.
        QCOMPARE(Scalar(QStringLiteral("SELECT INVOICE_DATE FROM INVOICE")).toDate(), QDate(2026, 6, 15));
    }

    // The tax category of a new line starts empty: Return in its list files the line
    // under no category rather than the first one.
    void aNewLinesTaxCategoryStartsEmpty()
    {
        // With two categories in the list, a default pick of the first entry would show up in the
        // checks.
        for (const char *category : {"Materials", "Freight"})
            QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_TAX_CATEGORY"), {QString::fromLatin1(category)}));
        seedExampleInvoice();
        openOnDetail();
        m_screen->DBNavigator1->BtnClick(nbInsert);
        setField(Parts(), "PART_KEY", QStringLiteral("GE-11"));
        TDataGrid &grid = *m_screen->wwDBGrid_InvoicePart;
        const int column = grid.FieldColumn(QStringLiteral("INVOICE_TAX_CATEGORY"));
        const QPoint cell = grid.visualRect(grid.model()->index(Parts().currentRow(), column)).center();
        // A click selects the cell and a double click opens its editor, a combo box set as the
        // cell's index widget.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
        auto *list = qobject_cast<QComboBox *>(grid.indexWidget(grid.model()->index(Parts().currentRow(), column)));
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        // No entry is preselected.
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(list->currentText().isEmpty());
        // Return in the unpicked list posts the line. The post may finish later, so the test waits
        // for the state.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(Parts().State(), dsBrowse);
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        const QVariant filed
            = Scalar(QStringLiteral("SELECT INVOICE_TAX_CATEGORY FROM INVOICE_PART WHERE PART_KEY = 'GE-11'"));
        // The category is stored as null or empty, and the line is stored exactly once.
        QVERIFY2(filed.isNull() || filed.toString().isEmpty(), qPrintable(filed.toString()));
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM INVOICE_PART WHERE PART_KEY = 'GE-11'")), 1);
    }

    // A line put into edit takes the part grid the focus, but not from the tax-category
    // list: a pick there is not cut short.
    void thePartGridLeavesTheFocusToTheTaxCategoryList()
    {
        QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_TAX_CATEGORY"), {QStringLiteral("Materials")}));
        seedExampleInvoice();
        openOnDetail();
        // Focus changes take effect only in the active window, so the screen is activated and the
        // test waits for it first.
        QApplication::setActiveWindow(m_screen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        addLine(QStringLiteral("GE-10"), 2, 3.50);
        TDataGrid &grid = *m_screen->wwDBGrid_InvoicePart;
        m_screen->wwDBGrid_Vendor->setFocus();
        // Putting a line into edit moves the focus from the vendor grid to the part grid.
        Parts().Edit();
        QVERIFY(grid.hasFocus());
        // The edit is cancelled before the tax-category list is opened.
        Parts().Cancel();

        const int column = grid.FieldColumn(QStringLiteral("INVOICE_TAX_CATEGORY"));
        const QPoint cell = grid.visualRect(grid.model()->index(Parts().currentRow(), column)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
        auto *list = qobject_cast<QComboBox *>(grid.indexWidget(grid.model()->index(Parts().currentRow(), column)));
        QVERIFY(list);
        list->setFocus();
        QVERIFY(m_screen->TaxCategoryListHasFocus());
        // This is the same state change as the line edit above, now with the list focused. The
        // focus and the open editor must both stay.
        m_screen->FollowPartState(dsEdit);
        QVERIFY(list->hasFocus());
        QVERIFY(grid.indexWidget(grid.model()->index(Parts().currentRow(), column)));
        m_screen->wwDBGrid_Vendor->setFocus();
        // Once the focus is elsewhere, the screen no longer reports the list as focused.
        QVERIFY(!m_screen->TaxCategoryListHasFocus());
    }

    void theScreensKeepTheirSizeAndPlace_data()
    {
        QTest::addColumn<bool>("acquire");
        QTest::newRow("Supplies On Hand") << false;
        QTest::newRow("Supplies Acquire") << true;
    }

    // Where the shop put a supplies screen and how large it made it, it opens again.
    void theScreensKeepTheirSizeAndPlace()
    {
        QFETCH(bool, acquire);
        SeedVendor(Vendor, QStringLiteral("Prairie Supply"));
        // Both screens are dialogs; the lambda builds the one the data row asks for and shows it.
        const auto open = [acquire]() -> std::unique_ptr<QDialog> {
            std::unique_ptr<QDialog> screen;
            if (acquire)
                screen = std::make_unique<TForm_SuppliesAcquire>();
            else
                screen = std::make_unique<TForm_SuppliesOnHand>();
            screen->show();
            return screen;
        };
        QSize firstSize;
        {
            // The first screen is resized by 60 by 40 and moved, then destroyed at the end of this
            // block, before the second one opens.
            auto screen = open();
            QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
            firstSize = screen->size();
            screen->resize(screen->width() + 60, screen->height() + 40);
            screen->move(37, 41);
        }
        auto again = open();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        // The second screen opens with the first one's final size and position.
        QCOMPARE(again->size(), QSize(firstSize.width() + 60, firstSize.height() + 40));
        QCOMPARE(again->pos(), QPoint(37, 41));
    }

    void aBlankHeadFieldIsRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        // An identification of spaces only counts as blank.
        QTest::newRow("identification") << QStringLiteral("   ") << QDate(2024, 5, 2)
                                        << QStringLiteral("Identification cannot be blank");
        QTest::newRow("date") << QStringLiteral("B-7") << QDate() << QStringLiteral("Date cannot be blank");
    }
    void aBlankHeadFieldIsRefused()
    {
        QFETCH(QString, id);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        SeedVendor(Vendor, QStringLiteral("Prairie Supply"));
        openScreen();
        m_screen->DBNavigator1->BtnClick(nbInsert);
        setField(Invoices(), "INVOICE_ID", id);
        // An invalid date from the data row is written as a null field value.
        setField(Invoices(), "INVOICE_DATE", date.isValid() ? QVariant(date) : QVariant());
        PostAsClicked(Invoices());
        // The refusal reaches the error box through PostAsClicked, and the message shown must end
        // with the row's text.
        QVERIFY2(m_dialogs->shownEndingWith(message), qPrintable(m_dialogs->texts().join(u'|')));
        // The invoice stays in insert and nothing is stored.
        QCOMPARE(Invoices().State(), dsInsert);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM INVOICE")), 0);
    }

    void theSameItemTwiceIsADuplicateKeyValue()
    {
        seedExampleInvoice();
        openOnDetail();
        addLine(QStringLiteral("GE-10"), 2, 3.50);
        // With the trailing blank removed, GE-10 appears twice on the invoice, so the second line
        // is refused.
        addLine(QStringLiteral("GE-10 "), 1, 1.00);
        QVERIFY2(m_dialogs->shownEndingWith(QStringLiteral("Duplicate key value")),
            qPrintable(m_dialogs->texts().join(u'|')));
        QCOMPARE(storedLines(), 1);
        // The total counts only the first line: 9.25.
        QCOMPARE(StoredTotal(Vendor, 1), 9.25);
    }

    void aBlankItemIsRefused()
    {
        seedExampleInvoice();
        openOnDetail();
        // An item of blanks only is refused like an empty one, and no line is stored.
        addLine(QStringLiteral("  "), 1, 1.00);
        QVERIFY(m_dialogs->shownEndingWith(QStringLiteral("Item cannot be blank")));
        QCOMPARE(storedLines(), 0);
    }

    // Without a vendor neither an invoice nor a line can be inserted.
    void withoutAVendorInsertsAreRefused()
    {
        // No vendor is seeded in this test.
        openScreen();
        // Insert is called on the dataset directly, not through the navigator.
        Invoices().Insert();
        setField(Invoices(), "INVOICE_ID", QStringLiteral("B-7"));
        setField(Invoices(), "INVOICE_DATE", QDate(2024, 5, 2));
        PostAsClicked(Invoices());
        QVERIFY(m_dialogs->shownEndingWith(NoVendorForInvoiceMessage));
        // The message text is pinned here, so any change to it shows up in this test.
        QCOMPARE(NoVendorForInvoiceMessage,
            QStringLiteral("Add entries to the Vendor screen before attempting to insert Invoice."));
        Invoices().Cancel();
        // A line insert is refused with its own message, and nothing is stored.
        Parts().Insert();
        setField(Parts(), "PART_KEY", QStringLiteral("GE-10"));
        PostAsClicked(Parts());
        QVERIFY(m_dialogs->shownEndingWith(NoVendorForSuppliesMessage));
        QCOMPARE(storedLines(), 0);
    }

    // Quantities and prices show two decimals; the list shows identification and date.
    void theGridsShowTheirColumns()
    {
        seedExampleInvoice();
        openOnDetail();
        addLine(QStringLiteral("GE-10"), 1.5, 3.5);
        QStringList labels;
        // There are seven columns in this order, each labelled by the field behind it.
        for (int c = 0; c < m_screen->wwDBGrid_InvoicePart->ColumnCount(); ++c)
            labels << m_screen->wwDBGrid_InvoicePart->ColumnField(c)->DisplayLabel();
        QCOMPARE(labels, QStringList({"Item", "Description", "Unit", "Quantity", "Price", "Amount", "Tax Category"}));
        // 1.5 and 3.5 are displayed with two decimals.
        QCOMPARE(Parts().FieldByName(QStringLiteral("INVOICE_PART_QUANTITY")).DisplayText(), QStringLiteral("1.50"));
        QCOMPARE(Parts().FieldByName(QStringLiteral("INVOICE_PART_PRICE")).DisplayText(), QStringLiteral("3.50"));
        QCOMPARE(m_screen->wwDBGrid_Invoice->ColumnCount(), 2);
        QCOMPARE(m_screen->wwDBGrid_Invoice->ColumnField(0)->DisplayLabel(), QStringLiteral("Identification"));
        // The tab titles carry trailing spaces, and the compare includes them.
        QCOMPARE(m_screen->PageControl1->tabText(0), QStringLiteral("Main          "));
        QCOMPARE(m_screen->PageControl1->tabText(1), QStringLiteral("Detail          "));
    }

    void sortingByDateAndBackKeepsTheInvoice()
    {
        SeedVendor(Vendor, QStringLiteral("Prairie Supply"));
        // By date, the order is B-2, then C-3, then A-1, which differs from the order of keys and
        // identifications.
        SeedInvoice({.key = 1, .id = QStringLiteral("A-1"), .date = QDate(2024, 9, 1)});
        SeedInvoice({.key = 2, .id = QStringLiteral("B-2"), .date = QDate(2024, 1, 1)});
        SeedInvoice({.key = 3, .id = QStringLiteral("C-3"), .date = QDate(2024, 5, 1)});
        openScreen();
        // C-3, key 3, is made current before the sort.
        QVERIFY(Invoices().Locate(QStringLiteral("INVOICE_KEY"), 3));
        m_screen->wwDBGrid_InvoiceTitleButtonClick(QStringLiteral("INVOICE_DATE"));
        // Sorting by date sets the flag to 1 and keeps C-3 current. It is second by date, so its
        // record number is 2.
        QCOMPARE(m_screen->SortFlag(), 1);
        QCOMPARE(Invoices().FieldByName(QStringLiteral("INVOICE_KEY")).AsInteger(), 3);
        QCOMPARE(Invoices().RecNo(), 2);
        Invoices().First();
        QCOMPARE(Invoices().FieldByName(QStringLiteral("INVOICE_ID")).AsString(), QStringLiteral("B-2"));
        // The last invoice by date is A-1, key 1. Sorting by identification sets the flag to 0 and
        // keeps A-1 current, and it is now first.
        Invoices().Last();
        m_screen->wwDBGrid_InvoiceTitleButtonClick(QStringLiteral("INVOICE_ID"));
        QCOMPARE(m_screen->SortFlag(), 0);
        QCOMPARE(Invoices().FieldByName(QStringLiteral("INVOICE_KEY")).AsInteger(), 1);
        QCOMPARE(Invoices().RecNo(), 1);
        // The sort click is also written to the shop's trace.
        const QStringList trace = m_shop->traceLines();
        QVERIFY(std::any_of(trace.begin(), trace.end(),
            [](const QString &line) { return line.trimmed().endsWith(QStringLiteral("Clicked field = INVOICE_ID")); }));
    }

    // Leaving a page with a pending change asks; Cancel stays with the change, OK drops it.
    void leavingAPageWithAPendingChangeAsks()
    {
        seedExampleInvoice();
        openScreen();
        // An invoice edit is left pending on the Main page.
        Invoices().Edit();
        setField(Invoices(), "INVOICE_ID", QStringLiteral("changed"));
        // Cancel in the question keeps both the page and the edit.
        m_dialogs->planAnswer(DialogService::Answer::Cancel);
        m_screen->PageControl1->setCurrentIndex(TForm_SuppliesAcquire::DetailPage);
        QCOMPARE(m_screen->PageControl1->currentIndex(), int(TForm_SuppliesAcquire::MainPage));
        QCOMPARE(Invoices().State(), dsEdit);
        // OK drops the edit, so A-100 is restored, and the page change goes through.
        m_dialogs->planAnswer(DialogService::Answer::Ok);
        m_screen->PageControl1->setCurrentIndex(TForm_SuppliesAcquire::DetailPage);
        QCOMPARE(m_screen->PageControl1->currentIndex(), int(TForm_SuppliesAcquire::DetailPage));
        QCOMPARE(Invoices().State(), dsBrowse);
        QCOMPARE(Invoices().FieldByName(QStringLiteral("INVOICE_ID")).AsString(), QStringLiteral("A-100"));
        // On the Detail page, the navigator works on the invoice lines.
        QCOMPARE(m_screen->DBNavigator1->DataSource(), DataModule_PLD->wwDataSource_INVOICE_PART);
        // One question was shown for each attempt to change the page.
        QCOMPARE(m_dialogs->shown().size(), 2);
    }

    void receivingIntoStockOnceThroughTheScreen()
    {
        seedExampleInvoice();
        // GE-10 already has 4 in stock, while FM-20 has no supply row yet.
        QVERIFY(Exec(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_QUANTITY) VALUES (?, ?, ?)"),
            {Vendor, QStringLiteral("GE-10"), 4.0}));
        openOnDetail();
        addLine(QStringLiteral("GE-10"), 2, 3.50);
        addLine(QStringLiteral("FM-20"), 1.5, 10.00);
        QPushButton *receive = m_screen->Buttons.Extra("BitBtn_AddToSupplies");
        QCOMPARE(receive->text(), QStringLiteral("Add to Supplies On Hand"));
        // Receiving adds each line's quantity: GE-10 becomes 4 + 2 = 6, FM-20 gets a new row
        // holding 1.5, and the invoice is marked as applied.
        QTest::mouseClick(receive, Qt::LeftButton);
        QCOMPARE(
            Scalar(QStringLiteral("SELECT SUPPLY_QUANTITY FROM SUPPLIES WHERE PART_KEY = 'GE-10'")).toDouble(), 6.0);
        QCOMPARE(
            Scalar(QStringLiteral("SELECT SUPPLY_QUANTITY FROM SUPPLIES WHERE PART_KEY = 'FM-20'")).toDouble(), 1.5);
        QCOMPARE(Invoices().FieldByName(QStringLiteral("INVOICE_POOL_APPLIED")).AsInteger(), 1);
        // A second click is refused with its message, and the stock stays at 6.
        QTest::mouseClick(receive, Qt::LeftButton);
        QVERIFY(m_dialogs->shownEndingWith(InvoiceAlreadyReceivedMessage));
        QCOMPARE(
            Scalar(QStringLiteral("SELECT SUPPLY_QUANTITY FROM SUPPLIES WHERE PART_KEY = 'GE-10'")).toDouble(), 6.0);
    }

    // Closing asks for the invoice first and, only if that may be dropped, for the line.
    void closingAsksForEachPendingChange()
    {
        seedExampleInvoice();
        openOnDetail();
        // A line insert is left pending on the Detail page.
        Parts().Insert();
        setField(Parts(), "PART_KEY", QStringLiteral("GE-10"));
        // Cancel keeps the screen open with the line still in insert.
        m_dialogs->planAnswer(DialogService::Answer::Cancel);
        m_screen->CloseBtnClick();
        QVERIFY(m_screen->isVisible());
        QCOMPARE(Parts().State(), dsInsert);
        // OK drops the line and closes the screen.
        m_dialogs->planAnswer(DialogService::Answer::Ok);
        m_screen->CloseBtnClick();
        QVERIFY(!m_screen->isVisible());
        QCOMPARE(storedLines(), 0);
    }

private:
    // Seeds vendor 1 and invoice 1 with the example's charges and credits and a total of 0. The
    // identification can be changed so that a trigger can pick out this invoice.
    void seedExampleInvoice(const QString &id = QStringLiteral("A-100"))
    {
        SeedVendor(Vendor, QStringLiteral("Prairie Supply"));
        SeedInvoice({.vendor = Vendor, .key = 1, .id = id});
    }

    // The test waits until the screen is exposed, so later clicks and focus checks reach it.
    void openScreen()
    {
        m_screen = std::make_unique<TForm_SuppliesAcquire>();
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    // The Detail page exists only for a stored invoice, so this helper needs a seeded one.
    void openOnDetail()
    {
        openScreen();
        QVERIFY(m_screen->DetailTabVisible());
        m_screen->SelectPage(TForm_SuppliesAcquire::DetailPage);
        QCOMPARE(m_screen->PageControl1->currentIndex(), int(TForm_SuppliesAcquire::DetailPage));
    }

    void addLine(const QString &part, double quantity, double price)
    {
        // On the Detail page, the navigator's insert puts the parts dataset into insert, as the
        // state check confirms.
        m_screen->DBNavigator1->BtnClick(nbInsert);
        QCOMPARE(Parts().State(), dsInsert);
        setField(Parts(), "PART_KEY", part);
        setField(Parts(), "INVOICE_PART_DESCRIPTION", part + QStringLiteral(" description"));
        setField(Parts(), "INVOICE_PART_QUANTITY", quantity);
        setField(Parts(), "INVOICE_PART_PRICE", price);
        // Posted the way a click would post it, so a refusal appears in the dialog script instead
        // of throwing out of the test.
        PostAsClicked(Parts());
    }

    QString amountShown(const QString &part)
    {
        // For a missing line, the returned text names that line, so a failed compare says which
        // line was absent.
        if (!Parts().Locate(QStringLiteral("PART_KEY"), part))
            return QStringLiteral("<no line %1>").arg(part);
        // The amount is the display text of the calculated field, which is why it carries two
        // decimals.
        return Parts().FieldByName(QStringLiteral("INVOICE_CALC_AMT")).DisplayText();
    }

    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TForm_SuppliesAcquire> m_screen;
};

QTEST_MAIN(TestSuppliesAcquire)
#include "trace/ProgramClock.h"
#include "tst_supplies_acquire.moc"
