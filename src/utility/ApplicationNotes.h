#pragma once

#include <QDialog>

class DBNavigator;
class DBRichEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class TDataGrid;
class TqivStatus;

// The note pad: the shop's titled rich-text notes, one printed at a time. While it is
// open the screen code is 400; the code of the screen underneath comes back on closing.
class TForm_ApplicationNotes : public QDialog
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
    QPushButton *BitBtn_Ok() const { return m_ok; }
    QPushButton *CloseBtn() const { return m_close; }
    QPushButton *BitBtn_ClearDebugWindow() const { return m_clearDebug; }

    void PrintBtnClick();
    void BitBtn_OkClick();
    // False (after the warning) when there is no note to print.
    bool TestSelection();

    // Closing asks before an unposted change is dropped.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    QWidget *buildBottomPanel();
    void openNotes();

    int m_previousScreenCode = 0;
    bool m_activated = false;
    TDataGrid *m_grid = nullptr;
    QLabel *m_textLabel = nullptr;
    DBRichEdit *m_richEdit = nullptr;
    QCheckBox *m_businessHeading = nullptr;
    QCheckBox *m_noteHeading = nullptr;
    DBNavigator *m_navigator = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_clearDebug = nullptr;
    TqivStatus *m_status = nullptr;
};

inline TForm_ApplicationNotes *Form_ApplicationNotes = nullptr;

// The table's handlers of wwQuery_APPLICATION_NOTES; attaching again replaces them.
void AttachApplicationNotesRules();
// The printout of the current note (report code 400) with the report module.
void RegisterApplicationNotesReport();
