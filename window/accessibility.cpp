#include "window/accessibility.h"
#include "window/announcement.h"
#include "window/base.h"
#include "window/focus_selection.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QVariant>

namespace {

// A caption's words, without the colon and the asterisk that point to the box.
QString wordsOf(QString caption)
{
    caption.remove(QLatin1Char('*'));
    caption = caption.simplified();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

// Some screen readers speak the caption a box is labelled by in place of its
// name: a caption shared by two boxes, or one without the unit, would then
// make them sound alike. A caption is offered only where it says what the
// name says.
bool captionSaysTheName(const QAccessibleInterface* caption, const QString& name)
{
    return caption != nullptr && wordsOf(caption->text(QAccessible::Name)) == name;
}

// The toolkit's own interface of a box, list or radio entry, with what it gets wrong for
// this window mended: a list's name is its caption, not its current entry (the
// toolkit's choice on Unix desktops); a box is labelled by its caption only
// where the caption says its name, and nothing is labelled by the group box
// around it (said already as the focus enters it); a box's text is French, in one run of
// attributes (Qt 6.4 reports an empty run at each character, which makes some
// screen readers drop the last one). Everything else is the toolkit's.
class CaptionedControl : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    CaptionedControl(QWidget* widget, QAccessibleInterface* standard)
        : widget_(widget)
        , standard_(standard)
        , standardId_(QAccessible::uniqueId(standard))
    {
    }

    ~CaptionedControl() override
    {
        // The toolkit's interface went into the cache when it was made; it
        // goes with this one, unless the cache dropped it already.
        if (QAccessible::accessibleInterface(standardId_) == standard_)
            QAccessible::deleteAccessibleInterface(standardId_);
    }

    bool isValid() const override { return !widget_.isNull() && standard_->isValid(); }
    QObject* object() const override { return standard_->object(); }
    QWindow* window() const override { return standard_->window(); }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto relations = standard_->relations(match);
        if (!(match & QAccessible::Label) || widget_.isNull())
            return relations;
        const QString name = text(QAccessible::Name);
        relations.removeIf([&name](const QPair<QAccessibleInterface*, QAccessible::Relation>& relation) {
            return relation.second == QAccessible::Label
                && (qobject_cast<QGroupBox*>(relation.first->object()) != nullptr
                    || !captionSaysTheName(relation.first, name));
        });
        return relations;
    }

    QAccessibleInterface* focusChild() const override { return standard_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return standard_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return standard_->parent(); }
    QAccessibleInterface* child(int index) const override { return standard_->child(index); }
    int childCount() const override { return standard_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return standard_->indexOfChild(child); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !widget_.isNull() && !widget_->accessibleName().isEmpty())
            return widget_->accessibleName();
        return standard_->text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override { standard_->setText(t, text); }
    QRect rect() const override { return standard_->rect(); }
    QAccessible::Role role() const override { return standard_->role(); }
    QAccessible::State state() const override { return standard_->state(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return standardText() != nullptr ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return standard_->interface_cast(type);
    }
    void virtual_hook(int id, void* data) override { standard_->virtual_hook(id, data); }

    // The text interface: the toolkit's, but for the attributes.
    void selection(int index, int* start, int* end) const override { standardText()->selection(index, start, end); }
    int selectionCount() const override { return standardText()->selectionCount(); }
    void addSelection(int start, int end) override { standardText()->addSelection(start, end); }
    void removeSelection(int index) override { standardText()->removeSelection(index); }
    void setSelection(int index, int start, int end) override { standardText()->setSelection(index, start, end); }
    int cursorPosition() const override { return standardText()->cursorPosition(); }
    void setCursorPosition(int position) override { standardText()->setCursorPosition(position); }
    QString text(int start, int end) const override { return standardText()->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return standardText()->textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return standardText()->textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return standardText()->textAtOffset(offset, type, start, end);
    }
    int characterCount() const override { return standardText()->characterCount(); }
    QRect characterRect(int offset) const override { return standardText()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return standardText()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { standardText()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override
    {
        // One run: the whole text, whatever the offset asked about.
        const int count = characterCount();
        *start = 0;
        *end = count;
        if (offset < 0 || offset > count)
            *start = *end = offset;
        return QStringLiteral("language:fr;");
    }

private:
    QAccessibleTextInterface* standardText() const { return standard_->textInterface(); }

    QPointer<QWidget> widget_;
    QAccessibleInterface* standard_;
    QAccessible::Id standardId_;
};

// While the toolkit's own interface of a control is being made.
bool makingStandard = false;

QAccessibleInterface* windowInterfaces(const QString& /*className*/, QObject* object)
{
    if (makingStandard || object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (dynamic_cast<TBase*>(widget) != nullptr)
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    if (QAccessibleInterface* notification = notificationInterface(widget))
        return notification;
    const bool radioEntry =
        qobject_cast<QRadioButton*>(widget) != nullptr && dynamic_cast<TRadioGroup*>(widget->parentWidget()) != nullptr;
    if (dynamic_cast<TEdit*>(widget) == nullptr && dynamic_cast<TComboBox*>(widget) == nullptr && !radioEntry)
        return nullptr;
    makingStandard = true;
    QAccessibleInterface* standard = QAccessible::queryAccessibleInterface(object);
    makingStandard = false;
    if (standard == nullptr)
        return nullptr;
    return new CaptionedControl(widget, standard);
}

} // namespace

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(windowInterfaces);
    keepFocusSelectionsQuiet();
}

void setAccessibleDescriptionIfChanged(QWidget* control, const QString& description)
{
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}
