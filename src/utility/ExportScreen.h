#pragma once

#include "screens/ScreenDialog.h"
#include "utility/ExportFile.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TqivStatus;

// The Export screen: the kind of file, its name (typed, or chosen with the browse
// button), and "&Begin", which writes the file and leaves the screen open. The kind,
// the name and "Keep commas" come back the next time the screen opens.
class TForm_Export : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_Export(QWidget *parent = nullptr);
    ~TForm_Export() override;

    TExportType ExportType() const;
    void SetExportType(TExportType type); // as a click on the type would

    void RadioGroup_ExportTypeClick();
    void SpeedButton1Click();
    // Writes the chosen file; a failure reaches the program-wide error handler, and the
    // progress text and the button are reset on every path.
    void BitBtn_BeginClick();

    QGroupBox *RadioGroup_ExportType = nullptr;
    QLineEdit *Edit_ExportFileName = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QCheckBox *CheckBox_KeepCommas = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BitBtn_Begin = nullptr;
    TqivStatus *qivStatus1 = nullptr;

protected:
    void FormActivate() override;

private:
    void addTypeGroup(QBoxLayout *page);
    void addFileRow(QBoxLayout *page);
    void restoreChoices();
    void saveChoices() const;
    void beginExport();
    void CSV(TExportType type, const QString &fileName);

    TScreenPointer<TForm_Export> m_pointer;
    QButtonGroup *m_types = nullptr;
};

extern TForm_Export *Form_Export;
