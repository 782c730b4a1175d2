// The window's group boxes, the plain one and the radio group: their frame
// line runs through their caption.
#pragma once

#include "window/controls.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

#include <vector>

class QButtonGroup;

// Radio group: one entry per line. Until the group is first shown, setting the
// selection only stores it; from then on a change of index raises OnClick once,
// during the assignment. A user click on the selected entry raises nothing.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& caption, const QStringList& entries, QWidget* parent);

    int itemIndex() const { return index_; }
    // Throws std::out_of_range for an index below -1 or not below count().
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

    TNotifyEvent OnClick;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void checkButtons();
    void userChecked(int index);

    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
    int index_ = -1;
    bool shown_ = false;
    bool checking_ = false;
};

// Group box whose frame line runs through its caption.
class TGroupBox : public QGroupBox {
public:
    TGroupBox(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
