/*
 * Tests the About window: its name, version and build labels, and its hidden sequences typed with
 * Alt held. "debug" toggles the trace box of DataModule_Debug, which init creates fresh for each
 * test and cleanup deletes, and "test2" shows a message. The data rows show that a wrong letter or
 * a released Alt restarts the sequence, while a repeated "d" starts a new one.
 */
#include "ScriptedDialogs.h"

#include "app/AboutForm.h"
#include "trace/DebugModule.h"

#include <QLabel>
#include <QtTest>

class AboutTest : public QObject
{
    Q_OBJECT

    // Letters typed while Alt stays held (QTest::keyClick would release Alt after each).
    static void altType(QWidget *target, const QString &keys)
    {
        // Letter key codes in Qt are the upper-case values, so each letter is sent upper-cased
        // with AltModifier and no Alt release between letters.
        for (const QChar key : keys) {
            const int code = key.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, code, Qt::AltModifier, QString(key));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::AltModifier, QString(key));
            QApplication::sendEvent(target, &release);
        }
    }
    static void releaseAlt(QWidget *target)
    {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

private Q_SLOTS:
    void init()
    {
        DataModule_Debug = new TDataModule_Debug({QStringLiteral("pelidor")});
    }
    void cleanup()
    {
        delete DataModule_Debug;
        DataModule_Debug = nullptr;
    }

    void showsVersionAndBuildLabels()
    {
        TForm_About about;
        QStringList texts;
        for (const QLabel *label : about.findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Pelidor")));
        QVERIFY(texts.contains(QStringLiteral("Version ") + QStringLiteral(PELIDOR_VERSION)));
        QVERIFY(texts.contains(QStringLiteral("build date  11/24/2010")));
        QVERIFY(texts.contains(QStringLiteral("build time  7:30:09 PM")));
    }

    void debugSequenceTogglesTheTraceWindow()
    {
        TForm_About about;
        about.show();
        TqivDebugBox *box = DataModule_Debug->qivDebugBox1();
        altType(&about, QStringLiteral("debug"));
        QVERIFY(box->Visible());
        // An empty line, then the fifteen-line parameter block.
        QCOMPARE(box->Lines().size(), 16);
        QCOMPARE(box->Lines().first(), QString());
        QCOMPARE(box->Lines().at(2), QStringLiteral("System Parameters "));
        altType(&about, QStringLiteral("debug"));
        QVERIFY(!box->Visible());
    }

    void wrongKeyOrReleasedAltRestarts_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("altReleased");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("shown");
        // "ded" then "ebug" shows the box because the second d restarts the sequence. After "dex",
        // the x restarts it and a full "debug" still works. "deb" followed by a release of Alt and
        // "ug" does not show it.
        QTest::newRow("wrong key") << "deb" << false << "xug" << false;
        QTest::newRow("wrong key then again") << "dex" << false << "debug" << true;
        QTest::newRow("alt released") << "deb" << true << "ug" << false;
        QTest::newRow("restart on d") << "ded" << false << "ebug" << true;
    }
    void wrongKeyOrReleasedAltRestarts()
    {
        QFETCH(QString, first);
        QFETCH(bool, altReleased);
        QFETCH(QString, second);
        QFETCH(bool, shown);
        TForm_About about;
        about.show();
        altType(&about, first);
        if (altReleased)
            releaseAlt(&about);
        altType(&about, second);
        QCOMPARE(DataModule_Debug->qivDebugBox1()->Visible(), shown);
    }

    void testSequenceShowsItsBox()
    {
        // ScriptedDialogs records message texts instead of showing them; exactly one "TEST2 hit"
        // is expected, and the trace box stays hidden.
        ScriptedDialogs dialogs;
        TForm_About about;
        about.show();
        altType(&about, QStringLiteral("test2"));
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("TEST2 hit")});
        QVERIFY(!DataModule_Debug->qivDebugBox1()->Visible());
    }
};

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
