#pragma once

#include "screens/ScreenDialog.h"

class DBNavigator;
class DBRichEdit;
class QLabel;
class TDataGrid;
class TqivStatus;

// The formatted texts printed on the invoice, the receipt and the deposit request: one
// row per document with its rich text.
class TForm_ControlText : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_ControlText(QWidget *parent = nullptr);

    void FocusFirstColumn();

    DBNavigator *DBNavigator1 = nullptr;
    TDataGrid *wwDBGrid1 = nullptr;
    QLabel *Label_DocumentText = nullptr;
    DBRichEdit *wwDBRichEdit1 = nullptr;
    TqivStatus *qivStatus1 = nullptr;

private:
    TScreenPointer<TForm_ControlText> m_pointer;

    void FormActivate() override;
};

inline TForm_ControlText *Form_ControlText = nullptr;
