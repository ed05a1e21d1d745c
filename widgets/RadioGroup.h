#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;

// A group box of radio buttons read and set by the index of the checked item
// (-1: none), as the Windows radio group.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr,
                Qt::Orientation orientation = Qt::Vertical);

    int ItemIndex() const;
    // Checks item `index`; -1 or an index out of range checks none.
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    int Count() const;

    // Runs when the user checks an item.
    std::function<void()> OnClick;

private:
    QButtonGroup* group_;
};
