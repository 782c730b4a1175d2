#include "window/accessibility.h"
#include "window/base.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QPointer>
#include <QVariant>

namespace {

// The dynamic property that holds a box's extra caption.
constexpr char kCaptionProperty[] = "profchampCaption";

// The toolkit's own interface of a box or list, with what it gets wrong for
// this window mended: a list's name is its caption, not its current entry (the
// toolkit's choice on Unix desktops), and a box is labelled by its captions,
// not by the group box around it. Everything else, the text and value
// interfaces included, is the toolkit's.
class CaptionedControl : public QAccessibleInterface {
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
        relations.removeIf([](const QPair<QAccessibleInterface*, QAccessible::Relation>& relation) {
            return relation.second == QAccessible::Label && relation.first
                && qobject_cast<QGroupBox*>(relation.first->object()) != nullptr;
        });
        if (auto* caption = widget_->property(kCaptionProperty).value<QWidget*>()) {
            if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(caption))
                relations.prepend({label, QAccessible::Label});
        }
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

    void* interface_cast(QAccessible::InterfaceType type) override { return standard_->interface_cast(type); }
    void virtual_hook(int id, void* data) override { standard_->virtual_hook(id, data); }

private:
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
    if (dynamic_cast<TEdit*>(widget) == nullptr && dynamic_cast<TComboBox*>(widget) == nullptr)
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
}

void setAccessibleCaption(QWidget* box, QWidget* caption)
{
    box->setProperty(kCaptionProperty, QVariant::fromValue(caption));
}

void setAccessibleDescriptionIfChanged(QWidget* control, const QString& description)
{
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}
