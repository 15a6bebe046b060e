/*
 * Gives shop screens their shared behaviour. It swaps the global CurrentScreenCode in for the
 * dialog's lifetime, runs FormActivate on the first show, and routes OK and Close through the data
 * module's post and question calls.
 */
#include "app/ScreenDialog.h"

#include "app/HandleExcepts.h"
#include "data/DataModule.h"
#include "trace/ProgramValues.h"

TScreenDialog::TScreenDialog(int screenCode, TDataSet &mainDataSet, QWidget *parent)
    : QDialog(parent), m_mainDataSet(mainDataSet), m_previousScreenCode(CurrentScreenCode)
{
    CurrentScreenCode = screenCode;
}

TScreenDialog::~TScreenDialog()
{
    CurrentScreenCode = m_previousScreenCode;
}

void TScreenDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent fires on every show, including after a hide; the flag keeps FormActivate to the
    // first one.
    if (m_activated)
        return;
    m_activated = true;
    FormActivate();
}

void TScreenDialog::PostAndClose()
{
    try {
        DataModule_PLD->wwQueryForce(m_mainDataSet);
    } catch (const std::exception &error) {
        HandleExcepts(error);
        return;
    }
    accept();
}

void TScreenDialog::reject()
{
    if (!DataModule_PLD->wwQueryQuestion(m_mainDataSet))
        return;
    QDialog::reject();
}
