#pragma once

#include <QWidget>

// The borderless splash window shown while the program starts; a click closes it.
class TSplashDlg : public QWidget
{
    Q_OBJECT
public:
    TSplashDlg();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

inline TSplashDlg *SplashDlg = nullptr;

void ShowSplash();
void CloseSplash();
