/*
 * Builds the gallery window. Live SQL datasets are chained master to detail (customers, then their
 * projects, then each project's payments), with a business dataset and a plain species list beside
 * them, each wrapped in a TDataSource that the form builders bind controls to by field name.
 * Labels, widths and display formats are set in AfterOpen handlers, so they apply only once
 * OpenDataSets runs after construction. The type-ahead boxes float over the grid and are re-placed
 * whenever its panel is resized or shown. Each source's state changes rewrite the status line.
 */
#include "GalleryWindow.h"

#include "data/DataSource.h"
#include "data/SqlDataSet.h"
#include "platform/DBCheckBox.h"
#include "platform/DBComboBox.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DBEdit.h"
#include "platform/DBLookupCombo.h"
#include "platform/DBNavigator.h"
#include "platform/DBRadioGroup.h"
#include "platform/DBRichEdit.h"
#include "platform/DBText.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Bounds for every picker made by datePicker. The payment date-time picker is built directly and
// does not get them.
const QDate FirstDate(1901, 1, 1);
const QDate LastDate(2199, 12, 31);

// Entry pictures as the program builds them for a point as decimal character.
const QString Picture7x2 = QStringLiteral("#[#][#][#][#][#][#][;.][#][#]");
const QString Picture3x2 = QStringLiteral("#[#][#][;.][#][#]");
const QString Picture3x3 = QStringLiteral("#[#][#][;.][#][#][#]");

// The returned dataset is owned by the caller and is not opened here.
std::unique_ptr<TSqlDataSet> liveQuery(const QString &name, const QString &sql)
{
    auto query = std::make_unique<TSqlDataSet>(name);
    query->SetSQL(sql);
    query->SetRequestLive(true);
    return query;
}

// The field must already exist, so call this only on an opened dataset, as the AfterOpen handlers
// do. An empty format leaves the field's current display format alone.
void dress(TDataSet &dataSet, const QString &field, const QString &label, const QString &format = {})
{
    TField &f = dataSet.FieldByName(field);
    f.SetDisplayLabel(label);
    if (!format.isEmpty())
        f.SetDisplayFormat(format);
}

// The picker has no parent here and is adopted when a form layout adds it to a row.
DBDateTimePicker *datePicker(TDataSource *source, const QString &field)
{
    auto *picker = new DBDateTimePicker(source, field);
    picker->SetMinDate(FirstDate);
    picker->SetMaxDate(LastDate);
    return picker;
}

// Labels are right-aligned, and every non-fixed field widens with the box.
QFormLayout *formLayout(QGroupBox *box)
{
    auto *form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

} // namespace

// createDataSets must run before the box builders, because they bind controls to the sources it
// creates.
GalleryWindow::GalleryWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Pelidor Controls Gallery"));
    createDataSets();

    // Left the customer list and form; beside them the project and its payment, the
    // shop's settings, and under both the customer's notes.
    auto *left = new QVBoxLayout;
    left->addWidget(customerList(), 1);
    left->addWidget(customerForm());
    auto *middle = new QVBoxLayout;
    middle->addWidget(projectForm());
    middle->addWidget(paymentForm());
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(businessForm());
    right->addStretch();
    auto *notesBox = new QGroupBox(QStringLiteral("Customer Notes (rich text)"), this);
    // Bound to CUSTOMER_BLOB, where the demo stores customer 1's HTML note.
    auto *notes = new DBRichEdit(m_customerSource, QStringLiteral("CUSTOMER_BLOB"));
    notes->SetEditorCaption(QStringLiteral("Edit Customer Note Text"));
    notes->SetPrintJobName(QStringLiteral("PLD Customer Notes"));
    (new QVBoxLayout(notesBox))->addWidget(notes);
    // The customer column spans both rows. The notes box spans the middle and right columns of row
    // 1, which takes the spare height.
    auto *columns = new QGridLayout;
    columns->addLayout(left, 0, 0, 2, 1);
    columns->addLayout(middle, 0, 1);
    columns->addLayout(right, 0, 2);
    columns->addWidget(notesBox, 1, 1, 1, 2);
    columns->setRowStretch(1, 1);
    for (int column = 0; column < 3; ++column)
        columns->setColumnStretch(column, 1);

    m_status = new TqivStatus(this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(m_status);
    // Connected after m_status exists, since showState writes to it. Each lambda captures its own
    // source.
    for (TDataSource *source : {m_customerSource, m_projectSource, m_paymentSource, m_businessSource})
        connect(source, &TDataSource::stateChanged, this, [this, source] { showState(source); });
}

// The unique_ptr datasets are destroyed after this body and before the QWidget base deletes its
// children. Deleting the direct child widgets here also deletes their descendants first.
GalleryWindow::~GalleryWindow()
{
    // Controls go before the datasets they show.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void GalleryWindow::createDataSets()
{
    // Sorting ends on CUSTOMER_KEY, so customers with the same name still have a fixed order.
    m_customers = liveQuery(QStringLiteral("wwQuery_CUSTOMER"),
        QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_LAST_NAME_KEY, "
                       "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_KEY"));
    // Hides every visible field, then shows only the three listed fields. SetIndex(i) orders them
    // as last name, first name, number, which is also the column order the search boxes are placed
    // at.
    m_customers->Events().AfterOpen = [](TDataSet &d) {
        for (TField *field : d.VisibleFields())
            field->SetVisible(false);
        const QList<std::tuple<QString, QString, int>> shown
            = {{QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Last Name"), 18},
                {QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("First Name"), 12},
                {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("Number"), 8}};
        for (int i = 0; i < shown.size(); ++i) {
            const auto &[name, label, width] = shown[i];
            TField &field = d.FieldByName(name);
            field.SetDisplayLabel(label);
            field.SetDisplayWidth(width);
            field.SetVisible(true);
            field.SetIndex(i);
        }
        // The balance stays hidden in the grid but gets a label and a two-decimal format for the
        // read-only text on the customer form.
        dress(d, QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING"), QStringLiteral("Outstanding Balance"),
            QStringLiteral("0.00"));
    };
    m_customerSource = new TDataSource(m_customers.get(), this);

    // The :CUSTOMER_KEY parameter names a column of the customer rows, the master set on the next
    // line.
    m_projects = liveQuery(QStringLiteral("wwQuery_PROJECT"),
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY "
                       "ORDER BY CUSTOMER_KEY, PROJECT_KEY"));
    m_projects->SetMasterSource(m_customerSource);
    m_projects->Events().AfterOpen = [](TDataSet &d) {
        dress(d, QStringLiteral("PROJECT_DISCOUNT"), QStringLiteral("Discount"), QStringLiteral("0.00"));
        d.FieldByName(QStringLiteral("PROJECT_DISCOUNT")).SetMaxValue(99999.99);
    };
    m_projectSource = new TDataSource(m_projects.get(), this);

    // Both parameters name columns present in the project rows of its master, so payments follow
    // the current project of the current customer.
    m_payments = liveQuery(QStringLiteral("wwQuery_PROJECT_PAYMENT"),
        QStringLiteral("SELECT * FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = :CUSTOMER_KEY "
                       "AND PROJECT_KEY = :PROJECT_KEY ORDER BY DATETIME_KEY"));
    m_payments->SetMasterSource(m_projectSource);
    m_payments->Events().AfterOpen = [](TDataSet &d) {
        dress(d, QStringLiteral("PROJECT_PAYMENT_AMOUNT"), QStringLiteral("Amount"), QStringLiteral("0.00"));
    };
    m_paymentSource = new TDataSource(m_payments.get(), this);

    m_business
        = liveQuery(QStringLiteral("wwQuery_CONTROL_BUSINESS"), QStringLiteral("SELECT * FROM CONTROL_BUSINESS"));
    m_business->Events().AfterOpen = [](TDataSet &d) {
        dress(d, QStringLiteral("BUSINESS_SALESTAX"), QStringLiteral("Sales Tax"), QStringLiteral("0.000"));
        d.FieldByName(QStringLiteral("BUSINESS_SALESTAX")).SetMaxValue(999.999);
    };
    m_businessSource = new TDataSource(m_business.get(), this);

    // Not live and without a source. It feeds only the species lookup list.
    m_species = std::make_unique<TSqlDataSet>(QStringLiteral("wwQuery_CONTROL_SPECIES"));
    m_species->SetSQL(QStringLiteral("SELECT * FROM CONTROL_SPECIES ORDER BY SPECIES_KEY"));
}

// Species and business have no master. Customers open before projects, and projects before
// payments, so each detail opens after its master. The grid is sized after the opens so the fields
// already have their AfterOpen labels and widths. The search boxes are placed last, against the
// sized grid.
void GalleryWindow::OpenDataSets()
{
    m_species->Open();
    m_business->Open();
    m_customers->Open();
    m_projects->Open();
    m_payments->Open();
    AlterGridWidth(m_grid, false, 0);
    placeSearchBoxes();
}

QGroupBox *GalleryWindow::customerList()
{
    // The search boxes are children of the grid panel but outside its layout, and placeSearchBoxes
    // moves them over it.
    auto *box = new QGroupBox(QStringLiteral("Customers (grid, type-ahead boxes, navigator)"), this);
    m_gridPanel = new QWidget(box);
    m_grid = new TDataGrid(m_gridPanel);
    m_grid->SetDataSource(m_customerSource);
    m_grid->SetReadOnly(true);
    m_grid->SetTitleButtons(true);
    m_grid->SetDisableWhileEditing(true);
    auto *panelLayout = new QVBoxLayout(m_gridPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_grid, 1, Qt::AlignHCenter);
    const QList<std::pair<QString, QString>> searches
        = {{QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Last name lookup")},
            {QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("First name lookup")},
            {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("Customer number lookup")}};
    for (const auto &[field, hint] : searches) {
        auto *search = new IncrementalSearchBox(m_customerSource, field, m_gridPanel);
        search->setObjectName(QStringLiteral("search_") + field);
        search->setToolTip(hint);
        // The box that just searched is passed on, so the other boxes can be cleared.
        connect(search, &IncrementalSearchBox::afterSearch, this,
            [this](IncrementalSearchBox *searched) { ClearOtherIncrementalSearches(this, searched); });
        m_searchBoxes << search;
    }
    // Reserves room under the grid for the floating search boxes: one box height plus 6 pixels.
    // first() relies on the three entries added above.
    panelLayout->addSpacing(m_searchBoxes.first()->sizeHint().height() + 6);
    m_gridPanel->installEventFilter(this);

    auto *navigator = new DBNavigator(box);
    navigator->SetDataSource(m_customerSource);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(m_gridPanel, 1);
    layout->addWidget(navigator, 0, Qt::AlignHCenter);
    return box;
}

bool GalleryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Re-places the boxes whenever the panel's geometry can change. The base result is still
    // returned, so the event is not swallowed.
    if (watched == m_gridPanel && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeSearchBoxes();
    return QWidget::eventFilter(watched, event);
}

void GalleryWindow::placeSearchBoxes()
{
    // Box i goes to grid column i, so the searches list must keep the same order as the visible
    // fields set in AfterOpen.
    for (int column = 0; column < m_searchBoxes.size(); ++column)
        SetIncrementalLookupPositions(m_searchBoxes[column], m_grid, column, 3, 2);
}

QGroupBox *GalleryWindow::customerForm()
{
    auto *box = new QGroupBox(QStringLiteral("Customer (edits, read-only texts, list, check box, date)"), this);
    QFormLayout *form = formLayout(box);
    form->addRow(QStringLiteral("Last Name"), new DBEdit(m_customerSource, QStringLiteral("CUSTOMER_LAST_NAME_KEY")));
    form->addRow(QStringLiteral("First Name"), new DBEdit(m_customerSource, QStringLiteral("CUSTOMER_FIRST_NAME_KEY")));
    form->addRow(QStringLiteral("Number"), new DBText(m_customerSource, QStringLiteral("CUSTOMER_KEY")));
    auto *state = new DBComboBox(m_customerSource, QStringLiteral("CUSTOMER_P_STATE"));
    state->SetSorted(true);
    // Each item joins a caption and a code with a tab, the same form businessForm builds from
    // captions and values.
    state->SetItems({QStringLiteral("Montana\tMT"), QStringLiteral("Ohio\tOH"), QStringLiteral("Texas\tTX"),
        QStringLiteral("Wisconsin\tWI")});
    form->addRow(QStringLiteral("State"), state);
    form->addRow(QString(),
        new DBCheckBox(
            QStringLiteral("Use Secondary Address"), m_customerSource, QStringLiteral("CUSTOMER_S_USE_FLAG")));
    form->addRow(QStringLiteral("Entry Date"), datePicker(m_customerSource, QStringLiteral("CUSTOMER_ENTRY_DATE")));
    form->addRow(
        QStringLiteral("Outstanding"), new DBText(m_customerSource, QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")));
    return box;
}

QGroupBox *GalleryWindow::projectForm()
{
    auto *box = new QGroupBox(QStringLiteral("Project of the customer (lookup list, dates, radio groups)"), this);
    QFormLayout *form = formLayout(box);
    form->addRow(QStringLiteral("Project"), new DBText(m_projectSource, QStringLiteral("PROJECT_KEY")));
    auto *species = new DBLookupCombo(m_projectSource, QStringLiteral("SPECIES_KEY"));
    species->SetLookup(m_species.get(), QStringLiteral("SPECIES_KEY"), QStringLiteral("SPECIES_KEY"));
    species->SetAutoDropDown(true);
    form->addRow(QStringLiteral("Species"), species);
    auto *dateIn = datePicker(m_projectSource, QStringLiteral("PROJECT_DATE_IN"));
    // The popup's year range starts ten years before the current year.
    dateIn->SetPopupYearStart(QDate::currentDate().year() - 10);
    form->addRow(QStringLiteral("Date In"), dateIn);
    form->addRow(QStringLiteral("Date Finish"), datePicker(m_projectSource, QStringLiteral("PROJECT_DATE_FINISH")));

    auto *discount = new DBEdit(m_projectSource, QStringLiteral("PROJECT_DISCOUNT"));
    discount->SetPictureMask(Picture3x2);
    // In the demo rows EXPAND_CHAR10 holds "%" or "$". Its second item is DiscountAmountSymbol.
    auto *discountType = new DBRadioGroup(QString(), m_projectSource, QStringLiteral("EXPAND_CHAR10"));
    discountType->SetItems({QStringLiteral("%"), DiscountAmountSymbol});
    discountType->SetColumns(2);
    // Beside the edit, without a frame of its own, so the row keeps the edit's height.
    discountType->setFlat(true);
    discountType->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    discountType->layout()->setContentsMargins(0, 0, 0, 0);
    discountType->setToolTip(QStringLiteral("Discount percent or flat rate selection"));
    auto *discountRow = new QHBoxLayout;
    discountRow->addWidget(discount, 1);
    discountRow->addWidget(discountType);
    form->addRow(QStringLiteral("Discount"), discountRow);

    auto *gender
        = new DBRadioGroup(QStringLiteral("Gender"), m_projectSource, QStringLiteral("PROJECT_SPECIES_GENDER"));
    gender->SetItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Unknown")});
    gender->SetColumns(2);
    form->addRow(QString(), gender);
    // The demo sets EXPAND_INT1 to 1 for projects 1 and 3.
    form->addRow(QString(),
        new DBCheckBox(QStringLiteral("Include project notes on payment receipt"), m_projectSource,
            QStringLiteral("EXPAND_INT1")));
    return box;
}

QGroupBox *GalleryWindow::paymentForm()
{
    auto *box = new QGroupBox(QStringLiteral("Payment of the project (picture mask, typed list, date and time)"), this);
    QFormLayout *form = formLayout(box);
    auto *amount = new DBEdit(m_paymentSource, QStringLiteral("PROJECT_PAYMENT_AMOUNT"));
    amount->SetPictureMask(Picture7x2);
    form->addRow(QStringLiteral("Amount"), amount);
    auto *method = new DBComboBox(m_paymentSource, QStringLiteral("EXPAND_CHAR10"));
    // Shown in Typed style, unlike the other combo boxes in the gallery.
    method->SetStyle(DBComboBox::ListStyle::Typed);
    method->SetSorted(true);
    method->SetItems({QStringLiteral("Visa"), QStringLiteral("Cash"), QStringLiteral("Check"), QStringLiteral("Amex"),
        QStringLiteral("Discover"), QStringLiteral("Mastercard")});
    form->addRow(QStringLiteral("Method"), method);
    form->addRow(QStringLiteral("Description"), new DBEdit(m_paymentSource, QStringLiteral("PROJECT_PAYMENT_ITEM")));
    // Built without datePicker, so no min or max date is set.
    form->addRow(QStringLiteral("Date Time"), new DBDateTimePicker(m_paymentSource, QStringLiteral("DATETIME_KEY")));
    return box;
}

QGroupBox *GalleryWindow::businessForm()
{
    auto *box = new QGroupBox(QStringLiteral("Business (values behind captions)"), this);
    QFormLayout *form = formLayout(box);
    form->addRow(QStringLiteral("Name"), new DBEdit(m_businessSource, QStringLiteral("BUSINESS_NAME")));
    auto *salesTax = new DBEdit(m_businessSource, QStringLiteral("BUSINESS_SALESTAX"));
    salesTax->SetPictureMask(Picture3x3);
    form->addRow(QStringLiteral("Sales Tax"), salesTax);
    auto *printout = new DBRadioGroup(
        QStringLiteral("Printout Options"), m_businessSource, QStringLiteral("BUSINESS_OPTION_PRINTOUT"));
    printout->SetItems({QStringLiteral("Use this information"), QStringLiteral("Graphics file header"),
        QStringLiteral("Your own letterhead")});
    form->addRow(printout);
    const QStringList captions
        = {QStringLiteral("No sales tax"), QStringLiteral("Within state"), QStringLiteral("All customers")};
    const QStringList values = {QStringLiteral("NONE"), QStringLiteral("STATE"), QStringLiteral("ALL")};
    auto *option = new DBRadioGroup(
        QStringLiteral("Sales Tax Options"), m_businessSource, QStringLiteral("BUSINESS_OPTION_SALESTAX"));
    // Shows the captions and stores the matching values. The demo row's "STATE" selects "Within
    // state".
    option->SetItems(captions, values);
    form->addRow(option);
    // Bound to the same field as the radio group above, so both show the same stored value.
    auto *optionList = new DBComboBox(m_businessSource, QStringLiteral("BUSINESS_OPTION_SALESTAX"));
    QStringList items;
    // The captions and values lists must keep the same length and order, because items pair them
    // by index.
    for (int i = 0; i < captions.size(); ++i)
        items << captions[i] + QLatin1Char('\t') + values[i];
    optionList->SetItems(items);
    form->addRow(QStringLiteral("Same, as a list"), optionList);
    return box;
}

// Any state other than edit or insert, including closed, shows BROWSE.
void GalleryWindow::showState(TDataSource *source)
{
    switch (source->State()) {
    case dsEdit:
        m_status->SetCaption(QStringLiteral("Database EDIT mode"));
        break;
    case dsInsert:
        m_status->SetCaption(QStringLiteral("Database INSERT mode"));
        break;
    default:
        m_status->SetCaption(QStringLiteral("Database BROWSE mode"));
        break;
    }
}
