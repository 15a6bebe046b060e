/*
 * Builds the document text screen: a navigator, a short grid of text rows, and a rich-text editor
 * bound to TEXT_BLOB of the same data source, so the editor follows the grid's current row. The
 * constructor opens CONTROL_TEXT ordered by key, maps the grid's key column to the pairs from
 * TextKeyCaptions, and fits the grid and window to FormWidth. FormActivate focuses the grid and
 * refreshes the status text and navigator buttons from the dataset state.
 */
#include "control/ControlText.h"

#include "control/GraphicTextRules.h"
#include "data/DataModule.h"
#include "platform/DBNavigator.h"
#include "platform/DBRichEdit.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The width the grid is fitted to, and the window's starting width.
constexpr int FormWidth = 640;
// Ordered plainly by TEXT_KEY rather than through ListOrderBy.
const QString TextSql = QStringLiteral("SELECT TEXT_KEY, TEXT_BLOB FROM CONTROL_TEXT ORDER BY TEXT_KEY");

const TScreenDescription &Text()
{
    static const TScreenDescription d {.code = ScreenCode_Text,
        .name = QStringLiteral("TForm_ControlText"),
        .title = QStringLiteral("Text"),
        .helpContext = 111,
        .helpPage = QStringLiteral("text"),
        .rules = AttachControlTextRules,
        .okHandlerName = QStringLiteral("BitBtn1Click")};
    return d;
}

} // namespace

TForm_ControlText::TForm_ControlText(QWidget *parent)
    : TScreenDialog(Text(), *DataModule_PLD->wwQuery_CONTROL_TEXT, parent), m_pointer(Form_ControlText, this)
{
    PLD_TRACE("TForm_ControlText.FormCreate");
    TDataSource *source = DataModule_PLD->wwDataSource_CONTROL_TEXT;
    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, source);
    wwDBGrid1 = new TDataGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->SetDataSource(source);
    // A fixed height of 110; the editor added with stretch 1 takes all remaining height.
    wwDBGrid1->setFixedHeight(110);
    page->addWidget(wwDBGrid1, 0, Qt::AlignHCenter);

    Label_DocumentText = new QLabel(QStringLiteral("Document Text"), this);
    page->addWidget(Label_DocumentText);
    wwDBRichEdit1 = new DBRichEdit(source, QStringLiteral("TEXT_BLOB"), this);
    wwDBRichEdit1->setObjectName(QStringLiteral("wwDBRichEdit1"));
    wwDBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wwDBRichEdit1->SetEditorCaption(QStringLiteral("Edit Document Text"));
    wwDBRichEdit1->SetPrintJobName(QStringLiteral("PLD Document Text"));
    Label_DocumentText->setBuddy(wwDBRichEdit1);
    page->addWidget(wwDBRichEdit1, 1);
    AddButtonRow(page);
    qivStatus1 = AddStatusBar(page);

    RegisterControls(MainDataSet(), DBNavigator1, qivStatus1, wwDBGrid1);
    OpenQuery(*DataModule_PLD->wwQuery_CONTROL_TEXT, TextSql);
    // After the query is open, the key column shows a caption such as "Invoice Text" for the
    // stored key INVOICE.
    wwDBGrid1->SetMappedListColumn(QStringLiteral("TEXT_KEY"), TextKeyCaptions());
    AlterGridWidth(wwDBGrid1, false, FormWidth);
    // Starting size 640 by 480, matching the grid's fitted width.
    resize(FormWidth, 480);
}

void TForm_ControlText::FormActivate()
{
    wwDBGrid1->setFocus();
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, MainDataSet().State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, MainDataSet().State());
}

void TForm_ControlText::FocusFirstColumn()
{
    // Called by the text BeforePost check when TEXT_KEY is blank.
    wwDBGrid1->AlterGridFocus(0);
}
