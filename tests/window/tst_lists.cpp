// The dropped-down lists of the choice boxes: built only when first asked
// for, with rows 15 pixels high, and then the same as the list Qt builds at
// once for an editable box.
#include "tests/support/locale.h"
#include "tests/support/shown.h"
#include "tests/support/working_folder.h"
#include "window/base.h"
#include "window/list_control.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>

#include <memory>

namespace {

const QStringList kEntries{QStringLiteral("3 mm"), QStringLiteral("5 mm"), QStringLiteral("7 mm"),
    QStringLiteral("10 mm"), QStringLiteral("12 mm"), QStringLiteral("15 mm"), QStringLiteral("18 mm"),
    QStringLiteral("20 mm"), QStringLiteral("24 mm"), QStringLiteral("28 mm"), QStringLiteral("35 mm"),
    QStringLiteral("50 mm"), QStringLiteral("70 mm"), QStringLiteral("85 mm"), QStringLiteral("Autre focale")};
constexpr int kVisibleRows = 12;

class RowsOf15 : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 15};
    }
};

bool hasList(const QComboBox* box)
{
    return box->findChild<QAbstractItemView*>() != nullptr;
}

// Whether this toolkit builds a box's list as soon as the box has a current
// entry (Qt 6.8 does, to keep the list's current row in step): no list can
// wait to be opened then.
bool listsBuiltOnChoice()
{
    QComboBox plain;
    plain.setLineEdit(new QLineEdit(&plain));
    plain.addItems(kEntries);
    return hasList(&plain);
}

QImage shownList(QComboBox* box)
{
    box->showPopup();
    QWidget* list = box->findChild<QAbstractItemView*>()->window();
    if (!QTest::qWaitForWindowExposed(list))
        return {};
    const QImage image = list->grab().toImage();
    box->hidePopup();
    return image;
}

// The ways a list is reached, the list control's own and Qt's (as
// accessibility takes it).
enum class Way {
    Opened,
    AskedFor,
    DrawerAskedFor,
    AskedForAsQComboBox,
    AsQComboBoxThenOpened,
    DrawerAsQComboBoxThenOpened
};

} // namespace

Q_DECLARE_METATYPE(Way)

class ListsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init()
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(400, 300);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        host_->setFont(font);
        box_ = new TComboBox(kEntries, kVisibleRows, host_.get());
        box_->setGeometry(10, 10, 130, 23);
    }
    void cleanup() { host_.reset(); }

    void notBuiltByShowingTypingOrChoosing();
    void windowListsWaitToBeOpened();
    void rowsOf15PixelsHoweverTheListIsReached_data();
    void rowsOf15PixelsHoweverTheListIsReached();
    void sameAsTheListQtBuildsAtOnce();

private:
    void showHost() { QVERIFY(showAndWaitActive(*host_)); }

    std::unique_ptr<QWidget> host_;
    TComboBox* box_ = nullptr;
};

void ListsTest::notBuiltByShowingTypingOrChoosing()
{
    if (listsBuiltOnChoice())
        QSKIP("this toolkit builds a list as soon as its box has a current entry");
    box_->select(6);
    showHost();
    box_->setFocus();
    QTest::keyClick(box_, Qt::Key_Down); // chooses the next entry without opening the list
    QCOMPARE(box_->currentIndex(), 7);
    box_->lineEdit()->selectAll();
    QTest::keyClicks(box_->lineEdit(), QStringLiteral("50 mm"));
    QCOMPARE(box_->currentIndex(), 11);
    QVERIFY(!hasList(box_));
}

// The window's own lists too: their style or anything else done to them while
// the window is made must not build them.
void ListsTest::windowListsWaitToBeOpened()
{
    if (listsBuiltOnChoice())
        QSKIP("this toolkit builds a list as soon as its box has a current entry");
    InTemporaryDirectory directory;
    TBase w;
    QVERIFY(showAndWaitExposed(w));
    QCoreApplication::processEvents();
    for (const QComboBox* list : {w.Format, w.Focale, w.Ouverture})
        QVERIFY2(!hasList(list), qPrintable(list->accessibleName()));
}

void ListsTest::rowsOf15PixelsHoweverTheListIsReached_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("opened") << Way::Opened;
    QTest::newRow("asked for") << Way::AskedFor;
    QTest::newRow("row drawer asked for") << Way::DrawerAskedFor;
    QTest::newRow("asked for as a QComboBox") << Way::AskedForAsQComboBox;
    QTest::newRow("asked for as a QComboBox, then opened") << Way::AsQComboBoxThenOpened;
    QTest::newRow("row drawer asked for as a QComboBox, then opened") << Way::DrawerAsQComboBoxThenOpened;
}

void ListsTest::rowsOf15PixelsHoweverTheListIsReached()
{
    QFETCH(Way, way);
    showHost();
    QComboBox* const asQComboBox = box_;
    QAbstractItemView* list = nullptr;
    switch (way) {
    case Way::Opened:
        box_->showPopup();
        list = box_->findChild<QAbstractItemView*>();
        break;
    case Way::AskedFor:
        list = box_->shownList();
        break;
    case Way::DrawerAskedFor:
        QVERIFY(box_->rowDrawer());
        list = box_->findChild<QAbstractItemView*>();
        break;
    case Way::AskedForAsQComboBox:
        // The rows are set just after.
        list = asQComboBox->view();
        QCoreApplication::processEvents();
        break;
    case Way::AsQComboBoxThenOpened:
        list = asQComboBox->view();
        asQComboBox->showPopup();
        break;
    case Way::DrawerAsQComboBoxThenOpened:
        QVERIFY(asQComboBox->itemDelegate());
        asQComboBox->showPopup();
        list = box_->findChild<QAbstractItemView*>();
        break;
    }
    QVERIFY(list);
    for (const int row : {0, 7, int(kEntries.size()) - 1})
        QCOMPARE(list->sizeHintForRow(row), 15);
    QCOMPARE(box_->maxVisibleItems(), kVisibleRows);
}

void ListsTest::sameAsTheListQtBuildsAtOnce()
{
    // The plain way: an editable box builds its list as it becomes editable.
    auto* plain = new QComboBox(host_.get());
    plain->setEditable(true);
    plain->addItems(kEntries);
    plain->setMaxVisibleItems(kVisibleRows);
    plain->setItemDelegate(new RowsOf15(plain));
    plain->setGeometry(10, 10, 130, 23);
    box_->select(3);
    plain->setCurrentIndex(3);
    showHost();

    const QImage expected = shownList(plain);
    QVERIFY(!expected.isNull());
    QCOMPARE(shownList(box_), expected);
}

QTEST_MAIN(ListsTest)
#include "tst_lists.moc"
