/*
 * Tests the graphic and text control screens against a ShopFixture database. Helpers write
 * pictures into a temporary folder, insert CONTROL_GRAPHIC rows by SQL, and read back the preview
 * size and grid cell text. Each test gets a fresh fixture and ScriptedDialogs in init. planPath
 * queues the file the next file dialog returns, so calling wwDBComboDlg1CustomDlg with the
 * filename field plays a user's choice. Results are checked both on the widgets and in the tables
 * through test_sql.
 */
#include "ShopFixture.h"
#include "TestSql.h"

#include "ScriptedDialogs.h"
#include "control/ControlGraphic.h"
#include "control/ControlText.h"
#include "platform/DBNavigator.h"
#include "platform/DBRichEdit.h"
#include "platform/DataGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Qt reads GIF but does not write it: a GIF of one colour, its LZW codes kept at three
// bits by a clear code before every second pixel.
QByteArray GifOfOneColour(QSize size)
{
    // The header comes first, then the logical screen width and height, each a little-endian
    // 16-bit word written by the word lambda.
    QByteArray gif("GIF89a");
    const auto word = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char((value >> 8) & 0xff));
    };
    word(size.width());
    word(size.height());
    gif.append(char(0x80)); // a global table of two colours
    // Background colour index and pixel aspect ratio, both zero.
    gif.append('\0');
    gif.append('\0');
    // Two colour entries of three bytes each, matching the table size set in the flag byte.
    gif.append("\x00\x80\x80\xff\xff\xff", 6);
    // Image descriptor: separator, left and top at 0, the full width and height, and a flag byte
    // of 0 for no local table and no interlace.
    gif.append(',');
    word(0);
    word(0);
    word(size.width());
    word(size.height());
    gif.append('\0');
    gif.append(char(2)); // minimum code size
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    // With a minimum code size of 2, codes 0 to 3 are colours, 4 is clear and 5 is end, and codes
    // start 3 bits wide. They are packed least significant bit first, and a byte is flushed
    // whenever 8 bits are waiting.
    const auto emitCode = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            codes.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    const int pixels = size.width() * size.height();
    // A clear before every second pixel lets at most one table entry be added between clears, so
    // the code width never has to grow past 3 bits. For 7×5 there are 35 pixels, giving 18 clears,
    // 35 colour codes and one end. That is 54 codes or 162 bits: 20 full bytes plus a last byte
    // holding 2 bits.
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            emitCode(4); // clear
        emitCode(0);
    }
    emitCode(5); // end
    if (count > 0)
        codes.append(char(bits & 0xff));
    // Data goes out in sub-blocks of at most 255 bytes, each led by its length. A zero-length
    // block and the trailer close the file.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

// Writes a picture of the given size into folder and returns its path. Names ending in .gif, in
// any case, get the handmade GIF and ignore format. Others are filled with one colour and saved by
// QImage, which picks the type from the suffix when format is null. A write failure is recorded
// with QTest::qFail, and the path is still returned.
QString WritePicture(const QTemporaryDir &folder, const QString &name, QSize size, const char *format = nullptr)
{
    if (name.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        const QString file = folder.filePath(name);
        QFile gif(file);
        if (!gif.open(QIODevice::WriteOnly) || gif.write(GifOfOneColour(size)) < 0)
            QTest::qFail(qPrintable(QStringLiteral("cannot write ") + file), __FILE__, __LINE__);
        return file;
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = folder.filePath(name);
    if (!picture.save(file, format))
        QTest::qFail(qPrintable(QStringLiteral("cannot write ") + file), __FILE__, __LINE__);
    return file;
}

// Binds key and file as parameters rather than splicing them into the SQL text.
void InsertGraphic(const QString &key, const QString &file)
{
    test_sql::Exec(
        QStringLiteral("INSERT INTO CONTROL_GRAPHIC (GRAPHIC_KEY, GRAPHIC_FILENAME) VALUES (?, ?)"), {key, file});
}

// Size of the pixmap in the preview label, used as the sign of which picture is shown.
QSize Shown(const TForm_ControlGraphic &screen)
{
    return screen.Image1->pixmap().size();
}

// A click selects the cell and a double click opens its editor. Returns the widget the grid holds
// on that index, or null when there is none, which callers check.
QWidget *OpenCellEditor(TDataGrid &grid, int row, int column)
{
    const QPoint centre = grid.visualRect(grid.model()->index(row, column)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre);
    return grid.indexWidget(grid.model()->index(row, column));
}

// Display text of the cell, so a key column yields its caption rather than the stored key.
QString CellText(TDataGrid &grid, int row, int column)
{
    return grid.model()->index(row, column).data().toString();
}

} // namespace

class TestGraphicText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void graphicScreenShowsTheRowsPicture();
    void pictureDialogTextsAreTheShopsOwn();
    void chosenPictureIsShownAndStored_data();
    void chosenPictureIsShownAndStored();
    void fileThatCannotBeShownChangesNothing_data();
    void fileThatCannotBeShownChangesNothing();
    void movedAwayPictureShowsAnEmptyPreview();
    void cancelBringsBackTheStoredPicture();
    void keyListStoresTheKeyAndShowsTheCaption_data();
    void keyListStoresTheKeyAndShowsTheCaption();
    void blankKeyIsRefused();
    void textScreenEditsTheDocumentText();

private:
    std::unique_ptr<ShopFixture> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Created once with the test object, not per test, so pictures from earlier tests stay in it.
    // Tests that reuse a name such as stored.png overwrite the file.
    QTemporaryDir m_folder;
};

void TestGraphicText::init()
{
    m_fixture = std::make_unique<ShopFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestGraphicText::cleanup()
{
    m_dialogs.reset();
    m_fixture.reset();
}

// The grid shows two columns, and the preview follows the cursor: the INVOICE row is first and
// shows 60×40, then Next moves to RECEIPT and 120×80.
void TestGraphicText::graphicScreenShowsTheRowsPicture()
{
    // The GIF written here is one the image reader takes.
    QTemporaryDir check;
    // A separate folder keeps this check file out of m_folder.
    QCOMPARE(QImage(WritePicture(check, QStringLiteral("c.gif"), {7, 5})).size(), QSize(7, 5));
    InsertGraphic(QStringLiteral("RECEIPT"), WritePicture(m_folder, QStringLiteral("r.png"), {120, 80}));
    InsertGraphic(QStringLiteral("INVOICE"), WritePicture(m_folder, QStringLiteral("i.gif"), {60, 40}));
    TForm_ControlGraphic screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(CurrentScreenCode, 1300);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Graphic"));
    QCOMPARE(screen.Label_DocumentGraphic->text(), QStringLiteral("Document Graphic"));
    TDataGrid &grid = *screen.wwDBGrid1;
    QCOMPARE(grid.ColumnCount(), 2);
    QCOMPARE(grid.ColumnField(0)->DisplayLabel(), QStringLiteral("Graphic Identity"));
    QCOMPARE(grid.ColumnField(1)->DisplayLabel(), QStringLiteral("Graphic Filename"));
    QCOMPARE(CellText(grid, 0, 0), QStringLiteral("Invoice Graphic")); // keys in order, captions shown
    QCOMPARE(CellText(grid, 1, 0), QStringLiteral("Receipt Graphic"));
    QCOMPARE(Shown(screen), QSize(60, 40));
    DataModule_PLD->wwQuery_CONTROL_GRAPHIC->Next();
    QCOMPARE(Shown(screen), QSize(120, 80));
}

// With no planned path, the dialog returns nothing. The shop filter is kept as
// description|patterns pairs. The dialog gets it as ;;-separated entries, with the ;-separated
// patterns turned into space-separated ones.
void TestGraphicText::pictureDialogTextsAreTheShopsOwn()
{
    QCOMPARE(PictureDialogFilter,
        QStringLiteral("All (*.gif;*.jpg;*.jpeg;*.bmp;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.emf;*.wmf|GIF Image File "
                       "(*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps "
                       "(*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf"));
    const QString stored = WritePicture(m_folder, QStringLiteral("old.bmp"), {10, 10});
    InsertGraphic(QStringLiteral("RECEIPT"), stored);
    TForm_ControlGraphic screen;
    screen.show();
    screen.wwDBComboDlg1CustomDlg(
        DataModule_PLD->wwQuery_CONTROL_GRAPHIC->FieldByName(QStringLiteral("GRAPHIC_FILENAME")));
    QCOMPARE(m_dialogs->shown().value(0).title, QStringLiteral("Document Graphics File"));
    QCOMPARE(m_dialogs->lastStartFolder(), m_folder.path()); // the stored file's folder
    // The same entries as the file dialog takes them.
    QCOMPARE(m_dialogs->lastFilter(),
        QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.emf *.wmf);;GIF Image File (*.gif);;JPEG Image File (*.jpg);;"
                       "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
    QCOMPARE(DataModule_PLD->wwQuery_CONTROL_GRAPHIC->State(), dsBrowse); // cancelled: nothing changed
}

void TestGraphicText::chosenPictureIsShownAndStored_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::newRow(".jpg") << QStringLiteral("logo.jpg") << QStringLiteral("JPEG");
    QTest::newRow(".jpeg like .jpg") << QStringLiteral("logo.jpeg") << QStringLiteral("JPEG");
    QTest::newRow("upper case .JPEG") << QStringLiteral("LOGO.JPEG") << QStringLiteral("JPEG");
    QTest::newRow(".gif") << QStringLiteral("logo.gif") << QStringLiteral("GIF");
    QTest::newRow(".bmp") << QStringLiteral("logo.bmp") << QStringLiteral("BMP");
    QTest::newRow(".png") << QStringLiteral("logo.png") << QStringLiteral("PNG");
}

// The row starts with an empty file name. The chosen file is previewed before posting, and only OK
// writes its full path to the table.
void TestGraphicText::chosenPictureIsShownAndStored()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    InsertGraphic(QStringLiteral("RECEIPT"), QString());
    // Format only reaches QImage::save for non-GIF names; the GIF row goes through the handmade
    // writer.
    const QString file = WritePicture(m_folder, name, {90, 30}, qPrintable(format));
    TForm_ControlGraphic screen;
    screen.show();
    m_dialogs->planPath(file);
    TSqlDataSet &graphics = *DataModule_PLD->wwQuery_CONTROL_GRAPHIC;
    screen.wwDBComboDlg1CustomDlg(graphics.FieldByName(QStringLiteral("GRAPHIC_FILENAME")));
    QCOMPARE(Shown(screen), QSize(90, 30));
    QCOMPARE(graphics.State(), dsEdit); // the user still posts the row
    QTest::mouseClick(screen.Buttons.BitBtn_Ok, Qt::LeftButton);
    QCOMPARE(test_sql::Scalar(QStringLiteral("SELECT GRAPHIC_FILENAME FROM CONTROL_GRAPHIC WHERE GRAPHIC_KEY = ?"),
                 {QStringLiteral("RECEIPT")})
                 .toString(),
        file);
}

void TestGraphicText::fileThatCannotBeShownChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("metafile");
    QTest::newRow("metafile") << QStringLiteral("logo.wmf") << true;
    QTest::newRow("enhanced metafile") << QStringLiteral("logo.EMF") << true;
    QTest::newRow("other type") << QStringLiteral("logo.txt") << false;
    QTest::newRow("not really a picture") << QStringLiteral("broken.gif") << false;
}

// Every chosen file holds plain text whatever its name, so none can be shown. The row must stay in
// browse with its stored name and picture. Only the .wmf and .EMF choices leave a Metafile not
// shown trace line.
void TestGraphicText::fileThatCannotBeShownChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(bool, metafile);
    const QString stored = WritePicture(m_folder, QStringLiteral("stored.png"), {40, 20});
    InsertGraphic(QStringLiteral("INVOICE"), stored);
    const QString chosen = m_folder.filePath(name);
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("not a picture") > 0);
    file.close();
    TForm_ControlGraphic screen;
    screen.show();
    // Cleared after the screen opens, so only lines from the choice below are searched.
    m_fixture->clearTrace();
    m_dialogs->planPath(chosen);
    TSqlDataSet &graphics = *DataModule_PLD->wwQuery_CONTROL_GRAPHIC;
    screen.wwDBComboDlg1CustomDlg(graphics.FieldByName(QStringLiteral("GRAPHIC_FILENAME")));
    QCOMPARE(graphics.State(), dsBrowse);
    QCOMPARE(graphics.FieldByName(QStringLiteral("GRAPHIC_FILENAME")).AsString(), stored);
    QCOMPARE(Shown(screen), QSize(40, 20)); // the stored picture stays
    QCOMPARE(m_fixture->traceLines().join('\n').contains(QStringLiteral("Metafile not shown")), metafile);
}

// The row names a file that is deleted before the screen opens. The preview stays empty, the row
// is kept, and loading that name directly reports false.
void TestGraphicText::movedAwayPictureShowsAnEmptyPreview()
{
    const QString file = WritePicture(m_folder, QStringLiteral("gone.png"), {40, 20});
    InsertGraphic(QStringLiteral("DEPREQUEST"), file);
    QVERIFY(QFile::remove(file));
    TForm_ControlGraphic screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(screen.Image1->pixmap().isNull());
    QCOMPARE(DataModule_PLD->wwQuery_CONTROL_GRAPHIC->RecordCount(), 1); // the row stays
    QVERIFY(!screen.LoadImageFromFileName(file));
}

// Choosing b.png previews 70×20. The navigator's cancel returns to browse, and the preview goes
// back to the stored 50×50 a.png.
void TestGraphicText::cancelBringsBackTheStoredPicture()
{
    InsertGraphic(QStringLiteral("RECEIPT"), WritePicture(m_folder, QStringLiteral("a.png"), {50, 50}));
    const QString other = WritePicture(m_folder, QStringLiteral("b.png"), {70, 20});
    TForm_ControlGraphic screen;
    screen.show();
    m_dialogs->planPath(other);
    TSqlDataSet &graphics = *DataModule_PLD->wwQuery_CONTROL_GRAPHIC;
    screen.wwDBComboDlg1CustomDlg(graphics.FieldByName(QStringLiteral("GRAPHIC_FILENAME")));
    QCOMPARE(Shown(screen), QSize(70, 20));
    screen.DBNavigator1->BtnClick(nbCancel);
    QCOMPARE(graphics.State(), dsBrowse);
    QCOMPARE(Shown(screen), QSize(50, 50));
}

void TestGraphicText::keyListStoresTheKeyAndShowsTheCaption_data()
{
    QTest::addColumn<bool>("textScreen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::newRow("Receipt Text") << true << QStringLiteral("Receipt Text") << QStringLiteral("RECEIPT");
    QTest::newRow("Deposit Request Text")
        << true << QStringLiteral("Deposit Request Text") << QStringLiteral("DEPREQUEST");
    QTest::newRow("Invoice Graphic") << false << QStringLiteral("Invoice Graphic") << QStringLiteral("INVOICE");
}

// Runs on either screen through the shared TScreenDialog base. It inserts a row into the empty
// table, opens the key cell's list of three captions, picks one by caption and posts with OK. The
// table must then hold the key, not the caption, and no dialog may have appeared.
void TestGraphicText::keyListStoresTheKeyAndShowsTheCaption()
{
    QFETCH(bool, textScreen);
    QFETCH(QString, caption);
    QFETCH(QString, key);
    std::unique_ptr<TScreenDialog> screen;
    TDataGrid *grid = nullptr;
    DBNavigator *navigator = nullptr;
    if (textScreen) {
        // The grid and navigator pointers are taken before ownership moves into screen, which
        // deletes the form at the end of the test.
        auto *text = new TForm_ControlText;
        grid = text->wwDBGrid1;
        navigator = text->DBNavigator1;
        screen.reset(text);
    } else {
        auto *graphic = new TForm_ControlGraphic;
        grid = graphic->wwDBGrid1;
        navigator = graphic->DBNavigator1;
        screen.reset(graphic);
    }
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    navigator->BtnClick(nbInsert);
    auto *list = qobject_cast<QComboBox *>(OpenCellEditor(*grid, 0, 0));
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    list->setCurrentIndex(list->findText(caption));
    // Return closes the editor on the chosen caption before OK is clicked.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);
    const QString table = textScreen ? QStringLiteral("CONTROL_TEXT") : QStringLiteral("CONTROL_GRAPHIC");
    const QString column = textScreen ? QStringLiteral("TEXT_KEY") : QStringLiteral("GRAPHIC_KEY");
    QCOMPARE(test_sql::Scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).toString(), key);
    QVERIFY(m_dialogs->shown().isEmpty());
}

// OK on an inserted row with no key shows a message ending in the blank-field text, saves no row
// and leaves the screen open.
void TestGraphicText::blankKeyIsRefused()
{
    TForm_ControlGraphic screen;
    screen.show();
    screen.DBNavigator1->BtnClick(nbInsert);
    QTest::mouseClick(screen.Buttons.BitBtn_Ok, Qt::LeftButton);
    QVERIFY(m_dialogs->shownEndingWith(QStringLiteral("Graphic Identity cannot be blank")));
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_GRAPHIC")), 0);
    QVERIFY(screen.isVisible());
}

// Seeds one RECEIPT text and checks the screen's code, labels and editor captions. It then
// replaces the whole text by select all and typing, and posts with OK.
void TestGraphicText::textScreenEditsTheDocumentText()
{
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_TEXT (TEXT_KEY, TEXT_BLOB) VALUES (?, ?)"),
        {QStringLiteral("RECEIPT"), QStringLiteral("Old words")});
    TForm_ControlText screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(CurrentScreenCode, 1350);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Text"));
    QCOMPARE(screen.Label_DocumentText->text(), QStringLiteral("Document Text"));
    QCOMPARE(screen.wwDBGrid1->ColumnCount(), 1);
    QCOMPARE(screen.wwDBGrid1->ColumnField(0)->DisplayLabel(), QStringLiteral("Text Identity"));
    QCOMPARE(CellText(*screen.wwDBGrid1, 0, 0), QStringLiteral("Receipt Text"));
    QCOMPARE(screen.wwDBRichEdit1->toPlainText(), QStringLiteral("Old words"));
    QCOMPARE(screen.wwDBRichEdit1->EditorCaption(), QStringLiteral("Edit Document Text"));
    QCOMPARE(screen.wwDBRichEdit1->PrintJobName(), QStringLiteral("PLD Document Text"));
    screen.wwDBRichEdit1->setFocus();
    screen.wwDBRichEdit1->selectAll();
    QTest::keyClicks(screen.wwDBRichEdit1, QStringLiteral("Thank you"));
    QTest::mouseClick(screen.Buttons.BitBtn_Ok, Qt::LeftButton);
    const QString stored = test_sql::Scalar(QStringLiteral("SELECT TEXT_BLOB FROM CONTROL_TEXT")).toString();
    // Checked by containment rather than equality, so the test does not depend on the exact form
    // in which the editor stores the text.
    QVERIFY2(stored.contains(QStringLiteral("Thank you")), qPrintable(stored));
    QVERIFY(!stored.contains(QStringLiteral("Old words")));
}

QTEST_MAIN(TestGraphicText)
#include "tst_graphic_text.moc"
