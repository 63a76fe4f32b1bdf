// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// What a player sees of a control that cannot be used: its text grey and
// embossed, as the classic scheme draws every disabled control.
#include "themegame.h"

#include "ui/look.h"

#include <QMenu>
#include <QPushButton>
#include <QSet>

class TestLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ui::applyLook(); }
    void disabledText_data();
    void disabledText();
    void onlyTheChosenItemIsMarked_data();
    void onlyTheChosenItemIsMarked();
};

namespace {

// The darkest and the lightest pixel inside the control, clear of its frame.
std::pair<int, int> inkRange(QWidget *w)
{
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inner = QRect(QPoint(0, 0), image.size()).adjusted(4, 4, -4, -4);
    int darkest = 255;
    int lightest = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const int v = qGray(image.pixel(x, y));
            darkest = std::min(darkest, v);
            lightest = std::max(lightest, v);
        }
    return { darkest, lightest };
}

} // namespace

void TestLook::disabledText_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("embossed");
    QTest::newRow("Start button") << "Command1" << true;
    QTest::newRow("back button") << "Command2" << true;
    QTest::newRow("hit counter") << "Text2" << false;
}

void TestLook::disabledText()
{
    // A fresh theme window: Start, Zurück and the hit counter are disabled.
    QFETCH(QString, control);
    QFETCH(bool, embossed);
    ThemeGame g("Computer");
    QWidget *w = g.control(control);
    QVERIFY(w && !w->isEnabled());
    const auto [darkest, lightest] = inkRange(w);
    // Grey text, not the black of an enabled one...
    QVERIFY2(darkest >= 0x70 && darkest <= 0x90, qPrintable(QString::number(darkest, 16)));
    // ...with a white copy one pixel below and to the right.
    if (embossed)
        QCOMPARE(lightest, 255);

    // The same control enabled shows its text in black.
    w->setEnabled(true);
    QVERIFY(inkRange(w).first < 0x40);
}

// The difficulties and the modes: one of each is chosen, and only that one
// shows a mark; the others show nothing where the mark would be.
void TestLook::onlyTheChosenItemIsMarked_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("Schwierigkeit") << "Schwierigkeit";
    QTest::newRow("Modus") << "Modus";
}

void TestLook::onlyTheChosenItemIsMarked()
{
    QFETCH(QString, menu);
    ThemeGame g("Fisch");
    auto *popup = g.window->findChild<QMenu *>(menu);
    QVERIFY(popup);
    popup->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    const QImage image = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int chosen = 0;
    for (QAction *item : popup->actions()) {
        QVERIFY(item->isCheckable());
        // The mark's column: from the left edge to where the text begins.
        const QRect row = popup->actionGeometry(item);
        QSet<QRgb> colours;
        for (int y = row.top() + 1; y < row.bottom(); ++y)
            for (int x = row.left() + 3; x < row.left() + 24; ++x)
                colours.insert(image.pixel(x, y));
        QVERIFY2((colours.size() > 1) == item->isChecked(), qPrintable(item->objectName()));
        chosen += item->isChecked();
    }
    QCOMPARE(chosen, 1);
    popup->hide();
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
