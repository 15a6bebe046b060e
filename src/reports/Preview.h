/*
 * Declares the preview window for a generated report. It keeps its own ReportDocument, the printer
 * access and the set-up choice as value members. It shows one page at a time, starting at page 1
 * and zoom 100. Zoom and page changes come through the public zoom and showPage methods, and
 * resize, show and key events are overridden. The child widgets start null and are reached through
 * the accessors, and Form_Preview is a global pointer to a preview window.
 */
#pragma once

#include "platform/report/ReportDocument.h"
#include "reports/ReportPrinting.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;

// The preview of a generated report: one page at a time with zoom, page navigation,
// keyboard scrolling, and printing of the whole document, the current page or a page list.
class TForm_Preview : public QDialog
{
    Q_OBJECT
public:
    // `printChoice` carries the copies, collate and duplex chosen in the set-up window.
    TForm_Preview(const ReportDocument &document, const PrinterAccess &access, const ReportSetupChoice &printChoice,
        QWidget *parent = nullptr);
    ~TForm_Preview() override;

    // Pages are numbered from 1, as the default of m_page shows. The count comes from the
    // document.
    int currentPage() const { return m_page; }
    int pageCount() const { return m_document.pageCount(); }
    double zoom() const { return m_zoom; }

    // The input is a page number on the same 1-based scale as currentPage().
    void showPage(int page);
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void zoomPageWidth();
    void zoomWholePage();

    // Each accessor returns the widget pointer held in the matching field, which stays null until
    // the widget is built.
    QToolButton *zoomInButton() const { return m_zoomIn; }
    QToolButton *zoomOutButton() const { return m_zoomOut; }
    QToolButton *zoomPageWidthButton() const { return m_zoomPageWidth; }
    QToolButton *zoomWholePageButton() const { return m_zoomWholePage; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QLineEdit *zoomEdit() const { return m_zoomEdit; }
    QLineEdit *pageEdit() const { return m_pageEdit; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QScrollArea *scrollBox() const { return m_scroll; }
    QPushButton *printButton() const { return m_print; }
    QRadioButton *fullDocumentButton() const { return m_fullDocument; }
    QRadioButton *currentPageButton() const { return m_currentPage; }
    QRadioButton *selectedPagesButton() const { return m_selectedPages; }
    QLineEdit *pageListEdit() const { return m_pageList; }
    QPushButton *closeButton() const { return m_close; }

    // This overrides QDialog::done, so it runs whenever the dialog finishes, whatever the result
    // code.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildBottomBar();
    QToolButton *addToolButton(QLayout *layout, const QString &glyph, const QString &hint);
    void restoreWindow();
    void saveWindow() const;
    bool scrollByKey(const QKeyEvent *event);
    // The wholePage flag chooses between the two fitted zooms, page width and whole page, that
    // have buttons here.
    double fitZoom(bool wholePage) const;
    void redraw();
    void zoomEditDone();
    void pageEditDone();
    void printClicked();
    void printFullDocument();
    void printCurrentPage();
    void printSelectedPages();

    ReportDocument m_document;
    PrinterAccess m_access;
    ReportSetupChoice m_printChoice;
    // This is the page on show, 1-based.
    int m_page = 1;
    // This is the current zoom, starting at 100.
    double m_zoom = 100;
    bool m_fitPageWidth = true; // a resize refits until the user picks another zoom
    bool m_shown = false;
    QToolButton *m_zoomIn = nullptr;
    QToolButton *m_zoomOut = nullptr;
    QToolButton *m_zoomPageWidth = nullptr;
    QToolButton *m_zoomWholePage = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLineEdit *m_zoomEdit = nullptr;
    QLineEdit *m_pageEdit = nullptr;
    QLabel *m_pageLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageView = nullptr;
    QPushButton *m_print = nullptr;
    QRadioButton *m_fullDocument = nullptr;
    QRadioButton *m_currentPage = nullptr;
    QRadioButton *m_selectedPages = nullptr;
    QLineEdit *m_pageList = nullptr;
    QPushButton *m_close = nullptr;
};

// As an inline variable, this is one pointer shared by every translation unit that includes this
// header. It starts null.
inline TForm_Preview *Form_Preview = nullptr;
