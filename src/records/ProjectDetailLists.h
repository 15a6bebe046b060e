#pragma once

#include "records/ProjectDetailPage.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDataModule_PLD;
class TDataSet;
class TDataSource;
class TSqlDataSet;

// Which project total a list feeds after its rows change.
enum class TProjectTotals { None, Measure, LineItem };

// Which standard rows of the species and pose a list is filled with on entry.
enum class TPreFill { None, Material, Measure };

// One of the five lists of a project (materials, measures, line items, retained items,
// commissions): its table, its row key and the word its blank key is refused with. The
// rules and the pages both work from it; labels, widths and ranges of its columns are
// the dataset's screen presentation.
struct TProjectList
{
    TProjectPage page;
    QString caption; // the page's caption
    QString table;
    QString keyColumn;
    QString nameWord;
    QStringList otherColumns; // after the row key, in the order shown
    int keyCheckWidth = 0; // 0: the key is trimmed to its column and written back
    TSqlDataSet *TDataModule_PLD::*dataSet;
    TDataSource *TDataModule_PLD::*dataSource;
    TProjectTotals totals = TProjectTotals::None;
    TPreFill preFill = TPreFill::None;
    bool focusByMode = false; // edit keeps the grid's column, as insert selects the first

    // The page's routines' suffix: the caption without blanks ("LineItem").
    QString Suffix() const;
    // The list of the current project, as the page opens it.
    QString Statement() const;
    // The columns a row is found again by.
    QString RefoundBy() const;
    TSqlDataSet &DataSet() const;
    TDataSource &DataSource() const;
};

const QList<TProjectList> &ProjectLists();
// The list of that page; throws for a page that is not one of the five.
const TProjectList &ProjectListOf(TProjectPage page);
// The list a module dataset holds; null for any other dataset.
const TProjectList *ProjectListOf(const TDataSet &dataSet);
