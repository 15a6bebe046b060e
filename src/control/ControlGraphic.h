#pragma once

#include "screens/ScreenDialog.h"

class DBNavigator;
class QLabel;
class QScrollArea;
class TDataGrid;
class TField;
class TqivStatus;

// The pictures printed on the invoice, the receipt and the deposit request: one row per
// document with the path of its picture file, and a preview of the current row's picture.
class TForm_ControlGraphic : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_ControlGraphic(QWidget *parent = nullptr);

    // Clears the preview, then shows the picture of that file when its type is one the
    // program reads; true when a picture is shown.
    bool LoadImageFromFileName(const QString &fileName);
    // The file-name column's button: the picture dialog, and the chosen file's path into
    // the row when its picture can be shown.
    void wwDBComboDlg1CustomDlg(TField &field);
    void FocusFirstColumn();

    DBNavigator *DBNavigator1 = nullptr;
    TDataGrid *wwDBGrid1 = nullptr;
    QLabel *Label_DocumentGraphic = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Image1 = nullptr;
    TqivStatus *qivStatus1 = nullptr;

private:
    TScreenPointer<TForm_ControlGraphic> m_pointer;

    void FormActivate() override;
    void ShowCurrentPicture();
};

inline TForm_ControlGraphic *Form_ControlGraphic = nullptr;

inline const QString PictureDialogTitle = QStringLiteral("Document Graphics File");
inline const QString PictureDialogFilter = QStringLiteral(
    "All (*.gif;*.jpg;*.jpeg;*.bmp;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.emf;*.wmf|GIF Image File (*.gif)|*.gif|"
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
