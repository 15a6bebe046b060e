/*
 * Lists the CONTROL_GRAPHIC rows in a grid, each a key shown through captions and a picture file
 * name, and previews the current row's picture in a scroll area below. A file chosen from the
 * file-name column's button goes through wwDBComboDlg1CustomDlg, which writes the path only when
 * LoadImageFromFileName can show the picture. The stored picture filter is bar-separated, so
 * DialogFilter converts it before it reaches the dialog service.
 */
#include "control/ControlGraphic.h"

#include "control/GraphicTextRules.h"
#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/ValueRoutines.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/report/ReportPictures.h"
#include "trace/DebugModule.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Width passed to TrimToWidth with the cell's text before that text becomes the dialog's start
// path.
constexpr int FileNameWidth = 128;
// Target width for the grid and the screen's starting width.
constexpr int FormWidth = 760;
// Ordered by key, so the rows appear in the same order each time the screen opens.
const QString GraphicSql
    = QStringLiteral("SELECT GRAPHIC_KEY, GRAPHIC_FILENAME FROM CONTROL_GRAPHIC ORDER BY GRAPHIC_KEY");

// Built once and shared; okHandlerName names BitBtn1Click as the screen's OK handler.
const TScreenDescription &Graphic()
{
    static const TScreenDescription d {.code = ScreenCode_Graphic,
        .name = QStringLiteral("TForm_ControlGraphic"),
        .title = QStringLiteral("Graphic"),
        .helpContext = 108,
        .helpPage = QStringLiteral("graphic"),
        .rules = AttachControlGraphicRules,
        .okHandlerName = QStringLiteral("BitBtn1Click")};
    return d;
}

// The dialog service takes filters as "Name (*.a *.b);;...": the same entries, the
// patterns of each name separated by blanks.
QString DialogFilter(const QString &filter)
{
    // Example: "GIF Image File (*.gif)|*.gif|Bitmaps (*.bmp)|*.bmp" splits into four parts, and
    // keeping the even ones gives "GIF Image File (*.gif);;Bitmaps (*.bmp)". Semicolons inside a
    // name, as in the All entry, become blanks.
    const QStringList parts = filter.split(u'|');
    QStringList names;
    // Steps by two to skip the pattern part that follows each name.
    for (qsizetype i = 0; i < parts.size(); i += 2)
        names << QString(parts.at(i)).replace(u';', u' ');
    return names.join(QStringLiteral(";;"));
}

} // namespace

TForm_ControlGraphic::TForm_ControlGraphic(QWidget *parent)
    : TScreenDialog(Graphic(), *DataModule_PLD->wwQuery_CONTROL_GRAPHIC, parent), m_pointer(Form_ControlGraphic, this)
{
    PLD_TRACE("TForm_ControlGraphic.FormCreate");
    TDataSource *source = DataModule_PLD->wwDataSource_CONTROL_GRAPHIC;
    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, source);
    wwDBGrid1 = new TDataGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->SetDataSource(source);
    // The fixed height leaves the remaining height to the preview below, which gets the stretch.
    wwDBGrid1->setFixedHeight(110);
    page->addWidget(wwDBGrid1, 0, Qt::AlignHCenter);

    Label_DocumentGraphic = new QLabel(QStringLiteral("Document Graphic"), this);
    page->addWidget(Label_DocumentGraphic);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setMinimumHeight(300);
    Image1 = new QLabel(ScrollBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    // Stretch factor 1 gives the preview all the height the grid and the button rows leave.
    page->addWidget(ScrollBox1, 1);
    AddButtonRow(page);
    qivStatus1 = AddStatusBar(page);

    // Controls are registered before the query opens; the column settings are applied after the
    // open.
    RegisterControls(MainDataSet(), DBNavigator1, qivStatus1, wwDBGrid1);
    OpenQuery(*DataModule_PLD->wwQuery_CONTROL_GRAPHIC, GraphicSql);
    // The key column is shown through GraphicKeyCaptions, and the file-name column gets a button
    // that opens the picture dialog for the cell's field.
    wwDBGrid1->SetMappedListColumn(QStringLiteral("GRAPHIC_KEY"), GraphicKeyCaptions());
    wwDBGrid1->SetButtonColumn(
        QStringLiteral("GRAPHIC_FILENAME"), [this](TField &field) { wwDBComboDlg1CustomDlg(field); });
    AlterGridWidth(wwDBGrid1, false, FormWidth);
    resize(FormWidth, 520);
}

// On each activation the grid takes the focus, the status and navigator are refreshed from the
// dataset state, and the preview is redrawn for the current row.
void TForm_ControlGraphic::FormActivate()
{
    wwDBGrid1->setFocus();
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, MainDataSet().State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, MainDataSet().State());
    ShowCurrentPicture();
}

void TForm_ControlGraphic::ShowCurrentPicture()
{
    // An empty dataset gives an empty name, which only clears the preview.
    const QString fileName = MainDataSet().IsEmpty()
        ? QString()
        : MainDataSet().FieldByName(QStringLiteral("GRAPHIC_FILENAME")).AsString().trimmed();
    LoadImageFromFileName(fileName);
}

bool TForm_ControlGraphic::LoadImageFromFileName(const QString &fileName)
{
    PLD_TRACE("TForm_ControlGraphic.LoadImageFromFileName");
    // The preview is cleared first, so any failure below leaves it empty instead of showing the
    // previous picture.
    Image1->clear();
    Image1->adjustSize();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    const ReportPicture picture = LoadReportPicture(fileName);
    // Metafiles are read but not shown: a line is added to the trace and the function returns
    // false, as for any kind that is not an image.
    if (picture.kind == ReportPictureKind::Metafile)
        AddLine(QStringLiteral("Metafile not shown (no metafile support): %1").arg(fileName));
    if (picture.kind != ReportPictureKind::Image)
        return false;
    Image1->setPixmap(QPixmap::fromImage(picture.image));
    Image1->adjustSize();
    return true;
}

void TForm_ControlGraphic::wwDBComboDlg1CustomDlg(TField &field)
{
    PLD_TRACE("TForm_ControlGraphic.wwDBComboDlg1CustomDlg");
    const QString current = TrimToWidth(field.AsString(), FileNameWidth);
    const QString startFolder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = Dialogs().openFile(PictureDialogTitle, startFolder, DialogFilter(PictureDialogFilter));
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    if (!file.exists() || !file.dir().exists())
        return;
    // The preview is tried before the row changes; on failure the current row's own picture is
    // shown again and the field keeps its value.
    if (!LoadImageFromFileName(file.absoluteFilePath())) {
        ShowCurrentPicture(); // the row keeps its picture
        return;
    }
    // Only a browsing dataset is put into edit; the absolute path then goes into the current row's
    // GRAPHIC_FILENAME.
    if (MainDataSet().State() == dsBrowse)
        MainDataSet().Edit();
    MainDataSet().FieldByName(QStringLiteral("GRAPHIC_FILENAME")).SetAsString(file.absoluteFilePath());
}

void TForm_ControlGraphic::FocusFirstColumn()
{
    wwDBGrid1->AlterGridFocus(0);
}
