#pragma once

#include "screens/ScreenDialog.h"

class DBNavigator;
class DBRichEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class TDataGrid;
class TDataModule_PLD;
class TqivStatus;

// The note pad: the shop's titled rich-text notes, one printed at a time. While it is
// open the screen code is 400; the code of the screen underneath comes back on closing.
class TForm_ApplicationNotes : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_ApplicationNotes(QWidget *parent = nullptr);
    ~TForm_ApplicationNotes() override;

    // Print flags, copied from the check boxes when Print is pressed.
    bool BusinessHeadingFlag = false;
    bool NoteHeadingFlag = false;

    TDataGrid *wwDBGrid1() const { return m_grid; }
    DBRichEdit *wwDBRichEdit1() const { return m_richEdit; }
    QCheckBox *CheckBox_BusinessHeading() const { return m_businessHeading; }
    QCheckBox *CheckBox_NoteHeading() const { return m_noteHeading; }
    DBNavigator *DBNavigator1() const { return m_navigator; }
    TqivStatus *qivStatus1() const { return m_status; }
    QPushButton *PrintBtn() const { return m_print; }

    void PrintBtnClick();
    // False (after the warning) when there is no note to print.
    bool TestSelection();

private:
    TScreenPointer<TForm_ApplicationNotes> m_pointer;

    void buildControls(QBoxLayout *page);
    void buildBottomPanel(QBoxLayout *page);
    void FormActivate() override;

    TDataGrid *m_grid = nullptr;
    QLabel *m_textLabel = nullptr;
    DBRichEdit *m_richEdit = nullptr;
    QCheckBox *m_businessHeading = nullptr;
    QCheckBox *m_noteHeading = nullptr;
    DBNavigator *m_navigator = nullptr;
    QPushButton *m_print = nullptr;
    TqivStatus *m_status = nullptr;
};

inline TForm_ApplicationNotes *Form_ApplicationNotes = nullptr;

// The table's handlers of wwQuery_APPLICATION_NOTES; attaching again replaces them.
void AttachApplicationNotesRules(TDataModule_PLD &module);
