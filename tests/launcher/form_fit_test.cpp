// The form on the demo world's own files, in both of its language files, page by page: every
// caption fits the room its control gives it (the font's metrics against the geometry and the
// style's own margins), and no caption runs into another control. Each page is kept as a
// picture in tests/screenshots/ to look at.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <string>
#include <vector>

#include "common/paths.h"
#include "launcher/caption_fit.h"
#include "launcher/settings_link.h"
#include "tests/launcher/launcher_fixture.h"
#include "tools/demoworld/demoworld.h"

namespace {

// A control's caption: where the style puts it and how much room it is given, in the form's
// coordinates.
struct Caption {
  QWidget* control = nullptr;
  QString text;
  QRect room;  // the part of the control the style leaves for the text
  QRect ink;   // the text as it is laid out in that room
  int width = 0;
};

QString Describe(const Caption& c) {
  return c.control->objectName() + " \"" + c.text + "\"";
}

// The form's own controls, not the parts Qt builds into some of them.
bool Named(QWidget* form, QWidget* w) {
  return w->isVisibleTo(form) && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_");
}

int TextWidth(const QFontMetrics& fm, const QString& text) {
  return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1);
}

QRect InForm(QWidget* form, QWidget* w, const QRect& r) {
  return QRect(w->mapTo(form, r.topLeft()), r.size());
}

// The text laid out in its room with the given alignment; it may reach beyond the room.
QRect Laid(const QRect& room, const QFontMetrics& fm, int width, Qt::Alignment align) {
  int x = room.left();
  if (align & Qt::AlignHCenter) x = room.left() + (room.width() - width) / 2;
  if (align & Qt::AlignRight) x = room.right() + 1 - width;
  const int y = room.top() + (room.height() - fm.height()) / 2;
  return QRect(x, y, width, fm.height());
}

std::vector<Caption> CaptionsOn(QWidget* form) {
  std::vector<Caption> out;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (!Named(form, w)) continue;
    Caption c;
    c.control = w;
    const QFontMetrics fm(w->font());
    QStyle* style = w->style();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
      c.text = l->text();
      c.width = TextWidth(fm, c.text);
      c.room = l->contentsRect();
      c.ink = Laid(c.room, fm, c.width, l->alignment());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text().isEmpty()) continue;
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = b->text();
      c.text = b->text();
      c.width = TextWidth(fm, c.text);
      if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
        c.room = style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
        c.ink = Laid(c.room, fm, c.width, Qt::AlignLeft);
      } else {
        c.room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        c.ink = Laid(c.room, fm, c.width, Qt::AlignHCenter);
      }
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->title().isEmpty()) continue;
      c.text = g->title();
      c.width = TextWidth(fm, c.text);
      // The title sits on the frame's top edge, inside the box from its left to its right end.
      c.room = g->rect();
      c.ink = orvantis::GroupTitleRect(g);
      c.ink.setWidth(std::max(c.ink.width(), c.width));
    } else {
      continue;
    }
    c.room = InForm(form, w, c.room);
    c.ink = InForm(form, w, c.ink);
    out.push_back(c);
  }
  return out;
}

// Controls other than containers, whose whole rectangle is drawn: a caption must stay off them.
std::vector<QWidget*> BoxesOn(QWidget* form) {
  std::vector<QWidget*> out;
  for (QWidget* w : form->findChildren<QWidget*>())
    if (Named(form, w) && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w)))
      out.push_back(w);
  return out;
}

bool Related(QWidget* a, QWidget* b) {
  return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

class LauncherFit : public ::testing::Test {
 protected:
  void SetUp() override {
    launchertest::EnsureApp();
    shots_ = QDir::current().absoluteFilePath("screenshots");
    orvantis::ResetSettingsForTests();
    demoworld::Out out(dir_.Path());
    ASSERT_TRUE(demoworld::RunSteps(out, {"Folders", "SettingsIni", "LanguageFiles", "LauncherData"}));
    cwd_ = std::make_unique<orvtest::ScopedCwd>(dir_.Path());
    orv::ForgetResolvedFolders();
    orvantis::LauncherServices s;
    s.reportError = [this](const QString& t) { errors_.push_back(t); };
    s.displayModes = [] { return std::vector<orvantis::DisplayMode>{{1024, 768, 32, 60}, {1920, 1080, 32, 60}}; };
    s.programFolder = QString::fromStdString(dir_.Path().string());
    form_ = std::make_unique<orvantis::TForm1>(s);
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    form_.reset();
    cwd_.reset();
    orv::ForgetResolvedFolders();
  }

  orvtest::TempDir dir_;
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
  std::unique_ptr<orvantis::TForm1> form_;
  std::vector<QString> errors_;
  QString shots_;  // beside the test, not in the world's folder
};

TEST_F(LauncherFit, EveryCaptionFitsOnEveryPageInBothLanguages) {
  orvantis::TForm1& f = *form_;
  ASSERT_TRUE(errors_.empty()) << errors_.front().toStdString();
  QDir().mkpath(shots_);
  for (const char* language : {"Russian.lng", "English.lng"}) {
    launchertest::Choose(f.LangComboBox, language);
    launchertest::Choose(f.ComboBox1, "2ES5K");  // a logo, numbers and the wheel label's diameter
    // The multiplayer row and the version button show their captions too.
    f.MultiPlayerCheckBox->setEnabled(true);
    f.NewVersionButton->show();
    for (int page = 0; page < f.PageControl1->count(); ++page) {
      f.PageControl1->setCurrentIndex(page);
      QApplication::processEvents();
      const std::string where = std::string(language) + ", page " + std::to_string(page + 1) + ": ";
      f.grab().save(shots_ + "/launcher_" + QString(language).section('.', 0, 0) + "_" + QString::number(page + 1) +
                    ".png");
      const std::vector<Caption> captions = CaptionsOn(&f);
      ASSERT_GT(captions.size(), 20u) << where;
      for (const Caption& c : captions) {
        EXPECT_LE(c.width, c.room.width())
            << where << Describe(c).toStdString() << " needs " << c.width << " pixels, has " << c.room.width();
        EXPECT_LE(QFontMetrics(c.control->font()).height(), c.control->height()) << where << Describe(c).toStdString();
        for (const Caption& o : captions) {
          if (&c < &o && !Related(c.control, o.control)) {
            EXPECT_FALSE(c.ink.intersects(o.ink))
                << where << Describe(c).toStdString() << " runs into " << Describe(o).toStdString();
          }
        }
        for (QWidget* box : BoxesOn(&f)) {
          if (!Related(c.control, box)) {
            EXPECT_FALSE(c.ink.intersects(QRect(box->mapTo(&f, QPoint(0, 0)), box->size())))
                << where << Describe(c).toStdString() << " runs into " << box->objectName().toStdString();
          }
        }
      }
      // The page tabs show their names whole, side by side within the page control.
      QTabBar* tabs = f.PageControl1->tabBar();
      for (int t = 0; t < tabs->count(); ++t) {
        EXPECT_LE(TextWidth(QFontMetrics(tabs->font()), tabs->tabText(t)), tabs->tabRect(t).width())
            << where << "tab " << tabs->tabText(t).toStdString();
        EXPECT_LE(tabs->tabRect(t).right(), f.PageControl1->width()) << where << "tab " << t;
      }
    }
    f.NewVersionButton->hide();
  }
  EXPECT_TRUE(errors_.empty());
}

// A caption that outgrows its control widens it up to the next control beside it, or up to the
// parent's edge; captions that fit, and controls in a layout, keep their size.
TEST(LauncherCaptionFit, ControlsGrowIntoTheRoomBesideThem) {
  launchertest::EnsureApp();
  QWidget parent;
  parent.resize(300, 150);
  const QString longText = QString::fromUtf8("Очень длинная подпись поля");
  auto* label = new QLabel(longText, &parent);
  label->setGeometry(10, 10, 30, 16);
  auto* edit = new QLineEdit(&parent);
  edit->setGeometry(120, 8, 60, 20);
  auto* check = new QCheckBox(longText, &parent);
  check->setGeometry(10, 120, 40, 18);
  auto* button = new QPushButton("OK", &parent);
  button->setGeometry(10, 70, 90, 24);
  auto* below = new QLabel("x", &parent);  // under the edit, not beside the label
  below->setGeometry(120, 40, 10, 16);
  auto* group = new QGroupBox(&parent);
  group->setGeometry(200, 70, 40, 40);
  auto* grid = new QGridLayout(group);
  auto* inLayout = new QRadioButton(longText, group);
  grid->addWidget(inLayout, 0, 0);
  parent.show();
  QApplication::processEvents();
  const int radioWidth = inLayout->width();

  orvantis::FitCaptions(&parent);
  EXPECT_EQ(label->geometry(), QRect(10, 10, 120 - 2 - 10, 16));  // short of the edit
  // Nothing beside the check box: it takes what its caption needs, no more.
  EXPECT_EQ(check->x(), 10);
  for (const Caption& c : CaptionsOn(&parent)) {
    if (c.control == check) {
      EXPECT_LE(c.width, c.room.width());
    }
  }
  EXPECT_LT(check->width(), 300 - 2 - 10);
  EXPECT_EQ(button->width(), 90);  // fits: never shrinks
  EXPECT_EQ(below->width(), 10);
  EXPECT_EQ(group->geometry(), QRect(200, 70, 300 - 2 - 200, 40));  // its parent's edge stops it
  QApplication::processEvents();
  EXPECT_GT(inLayout->width(), radioWidth);  // the layout gave its member the group's new room
}

}  // namespace
