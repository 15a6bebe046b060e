#pragma once

#include <QList>
#include <QString>

class TDataSet;

// How one field of a dataset is dressed on a screen.
struct FieldLook
{
    QString column;
    QString label;
    int width = 0; // characters; 0 keeps the field's default
    int decimals = -1; // -1: no number format
    bool limited = false;
    double minimum = 0;
    double maximum = 0;
    // A lookup or calculated field that the data module adds only on some opens; it is
    // dressed when the dataset has it. Every other column must be there.
    bool ifPresent = false;

    FieldLook Width(int characters) const;
    FieldLook Decimals(int count) const;
    FieldLook Range(double lowest, double highest) const;
    FieldLook IfPresent() const;
};

FieldLook Look(const QString &column, const QString &label);

// What a dataset shows on some screens: the grid's columns in order, and the fields that
// only get a label (with format and range) because edit boxes show them. Every other
// field stays hidden under its column name.
struct ScreenPresentation
{
    QString dataSet;
    QList<int> screens; // CurrentScreenCode values; empty: every screen
    QList<FieldLook> shown;
    QList<FieldLook> labelled;

    bool appliesTo(const QString &dataSetName, int screenCode) const;
};

// Every presentation of the program, the datasets on their own screens first.
const QList<ScreenPresentation> &ScreenPresentations();
// The presentation of that dataset on that screen; null when it has none there.
const ScreenPresentation *FindScreenPresentation(const QString &dataSetName, int screenCode);

// Dresses an open dataset for a screen: every field hidden, then the shown ones made
// visible and moved to the front in the listed order, then labels, widths, number formats
// and ranges set through the data module's routines (the wwTable… ones for a text table).
// A dataset without a presentation on that screen is left untouched and false returned.
// Raises EDatabaseError when a listed column other than an IfPresent one is missing.
bool ApplyScreenPresentation(TDataSet &dataSet, int screenCode);
// The same for a dataset whose screen sets its columns itself (a query of its own on a
// utility dataset): these fields shown in this order, every other one hidden.
void PresentFields(TDataSet &dataSet, const QList<FieldLook> &shown);
