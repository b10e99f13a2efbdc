#include "launcher/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

namespace orvantis {
namespace {

constexpr int kGap = 2;  // kept free between a grown control and its neighbour

// The caption's width: its advance, or its ink where a glyph reaches past the advance.
int TextWidth(const QWidget* w, const QString& text) {
  const QFontMetrics fm = w->fontMetrics();
  return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1);
}

bool InLayout(const QWidget* w) {
  const QLayout* layout = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
  return layout && layout->indexOf(const_cast<QWidget*>(w)) >= 0;
}

int Shortfall(QWidget* w);

// A group box needs room for its title on the frame and for the captions of the members its
// layout sets side by side.
int GroupShortfall(QGroupBox* g) {
  int lack = 0;
  if (!g->title().isEmpty()) {
    const QRect title = GroupTitleRect(g);
    lack = title.width() + 2 * title.left() - g->width();
  }
  QMap<int, int> rows;  // members' top edge -> their shortfalls together
  for (QWidget* m : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (InLayout(m)) rows[m->y()] += std::max(0, Shortfall(m));
  for (int rowLack : rows) lack = std::max(lack, rowLack);
  return lack;
}

// The pixels the control's caption lacks in the room the style leaves it (0 or less: it fits).
int Shortfall(QWidget* w) {
  if (auto* g = qobject_cast<QGroupBox*>(w)) return GroupShortfall(g);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return 0;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QStyle::SubElement room = qobject_cast<QCheckBox*>(b)      ? QStyle::SE_CheckBoxContents
                                    : qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                                     : QStyle::SE_PushButtonContents;
    return TextWidth(b, b->text()) - b->style()->subElementRect(room, &opt, b).width();
  }
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return 0;
    return TextWidth(l, l->text()) - l->contentsRect().width();
  }
  return 0;
}

// Where the control must end (the first column it may not reach): short of the nearest sibling
// beside it to its right, else of its parent's right edge.
int RightLimit(QWidget* w) {
  QWidget* parent = w->parentWidget();
  int limit = parent->width() - kGap;
  const QRect r = w->geometry();
  for (QObject* o : parent->children()) {
    auto* s = qobject_cast<QWidget*>(o);
    if (!s || s == w || s->isWindow()) continue;
    const QRect sr = s->geometry();
    const bool beside = sr.top() <= r.bottom() && sr.bottom() >= r.top();
    if (beside && sr.left() > r.left()) limit = std::min(limit, sr.left() - kGap);
  }
  return limit;
}

}  // namespace

QRect GroupTitleRect(const QGroupBox* box) {
  QStyleOptionGroupBox opt;
  opt.initFrom(box);
  opt.text = box->title();
  opt.textAlignment = box->alignment();
  opt.lineWidth = 1;
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
}

void FitCaptions(QWidget* root) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (w->isWindow() || InLayout(w)) continue;  // a layout sizes its own members
    const int lack = Shortfall(w);
    if (lack <= 0) continue;
    const int width = std::min(w->width() + lack, RightLimit(w) - w->x());
    if (width > w->width()) w->resize(width, w->height());
  }
}

}  // namespace orvantis
