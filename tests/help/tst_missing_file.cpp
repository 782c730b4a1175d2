// FichierAbsent: the warning box and its exact wording.

#include "help/help.h"
#include "help/hooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class MissingFileTest : public QObject {
    Q_OBJECT

    struct SeenBox {
        bool found = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        qsizetype buttonCount = 0;
    };

    // Calls FichierAbsent with the real box, reads the box while it waits for
    // the user, then presses its OK button.
    static SeenBox showAndDismiss(const QString& file)
    {
        SeenBox seen;
        QTimer poll;
        int tries = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (++tries > 500)
                    poll.stop(); // about 5 s: the box never came
                return;
            }
            poll.stop();
            seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->buttons().size()};
            if (auto* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        poll.start(10);
        FichierAbsent(file);
        return seen;
    }

private slots:
    void wording_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("page") << "profchamp.html"
                              << QString::fromUtf8("Le fichier \"profchamp.html\" n'a pas été trouvé");
        QTest::newRow("blanks, accents, quotes")
            << QString::fromUtf8("l'aide \"complète\" %1.html")
            << QString::fromUtf8("Le fichier \"l'aide \"complète\" %1.html\" n'a pas été trouvé");
        QTest::newRow("empty name") << "" << QString::fromUtf8("Le fichier \"\" n'a pas été trouvé");
    }

    // Title and text as the user reads them, through the replaceable display.
    void wording()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        const help::Warner saved = help::warner();
        QStringList shown;
        help::warner() = [&](const QString& t, const QString& x) { shown << t << x; };
        FichierAbsent(file);
        help::warner() = saved;
        QCOMPARE(shown, QStringList({"Warning", text}));
    }

    // The real box: modal, warning icon, a single OK button, and it returns
    // once OK is pressed.
    void modalWarningBox()
    {
        const SeenBox seen = showAndDismiss("profchamp.html");
        QVERIFY(seen.found);
        QCOMPARE(seen.title, QString("Warning"));
        QCOMPARE(seen.text, QString::fromUtf8("Le fichier \"profchamp.html\" n'a pas été trouvé"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.buttonCount, 1);
    }
};

QTEST_MAIN(MissingFileTest)
#include "tst_missing_file.moc"
