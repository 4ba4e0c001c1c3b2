/*
 * Draws the toolbar pictures as vector glyphs on a 48-pixel square and stores those of the row
 * buttons as JPG files. EnsureToolbarImages walks the table from Rows() for both states and asks
 * DrawToolbarImage for each file that is missing. That picks a glyph and its group's colour and
 * hands them to Draw, which paints the glyph over a Canvas. DrawTopButtonImage takes the same path
 * but stores nothing. A new button needs its glyph in the table at the index of its number.
 */
#include "ToolbarImages.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Side of the square in pixels. DrawGlyph has its coordinates written out for 48 and does not
// follow this constant, so changing it alone would crop the glyphs or push them off centre.
constexpr int kSize = 48;
const QColor kBand(0xf2, 0xf5, 0xf9);
const QColor kHoverBand(0xff, 0xe6, 0xbf);

// DrawGlyph has no default case, so a new name here needs its own case there, or its button shows
// the bare background.
enum Glyph {
  Calendar, Doc, Truck, BoxOut, BoxIn, Clock, Chart, Boxes, Receipt, Coins, Alarm, Chat, Tree, List, Cart,
  Wrench, Drop, Swap, Card, Percent, Route, Person, Group, Ticket, Star, Building, Ban, Tag, Sms, Mail,
  Board, Gear, Headset, Home, Exit, Book
};

// The index into glyphs is the button number used in the file name: in group 1, index 2 is Truck,
// stored as Tab_1_2.jpg.
struct Row {
  int group;
  QList<Glyph> glyphs;  // by button number; -1 places are skipped
  // Numbers that get no file. They still hold a place in glyphs so that later numbers keep their
  // pictures: group 5 skips 6 and 7, and its index 8 is still Mail.
  QList<int> skipped;
};

// Button numbers of each group and the picture each one gets.
const QList<Row>& Rows() {
  static const QList<Row> rows = {
      {1, {Calendar, Doc, Truck, BoxOut, BoxIn, Clock, Clock, Chart, Boxes, Receipt, Coins, Alarm, Chat}, {}},
      {2, {Tree, List, Boxes, Cart, Chart, Receipt, Wrench, Chart, Drop, Swap, List, Boxes, Chart, Card, Coins,
           Percent, Route}, {}},
      {3, {Person, Calendar, Ticket, Star, Building, Swap, Chart, Building, Percent, Ban}, {}},
      {4, {Clock, Calendar, Calendar, Calendar, Calendar, Calendar, Boxes, Tag, Tree, Building, Person, Group,
           Person, Group, Coins, Tag}, {}},
      {5, {Coins, Chart, Receipt, Doc, Doc, Sms, Sms, Sms, Mail, Board, Board, Calendar, Calendar, Calendar}, {6, 7}},
      {6, {List, Group, Gear, Board, Headset, Chat, Home, Home, Exit}, {7}},
  };
  return rows;
}

// Group 6 and unknown groups share the grey of the default branch.
QColor GroupColour(int group) {
  switch (group) {
    case 1: return QColor(0x2f, 0x6d, 0xb5);
    case 2: return QColor(0x2e, 0x8b, 0x57);
    case 3: return QColor(0x7b, 0x4f, 0xa6);
    case 4: return QColor(0xc8, 0x6a, 0x1c);
    case 5: return QColor(0x1f, 0x80, 0x8a);
    default: return QColor(0x4f, 0x5b, 0x6a);
  }
}

// Paints one glyph in 48 by 48 coordinates. Outline pen and pale fill are set once up front; a
// case that needs others changes them for the shapes that follow, so the order of calls within a
// case decides both the colours and what covers what.
void DrawGlyph(QPainter& p, Glyph g, const QColor& c) {
  const QColor fill = c.lighter(185);
  QPen pen(c, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(fill);
  switch (g) {
    case Calendar:
      p.drawRoundedRect(QRectF(9, 11, 30, 27), 3, 3);
      p.drawLine(QPointF(9, 19), QPointF(39, 19));
      p.drawLine(QPointF(16, 7), QPointF(16, 14));
      p.drawLine(QPointF(32, 7), QPointF(32, 14));
      for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k) p.drawPoint(QPointF(16 + k * 8, 25 + r * 7));
      break;
    case Doc:
    case Receipt: {
      QPainterPath path;
      path.moveTo(13, 7);
      path.lineTo(30, 7);
      path.lineTo(37, 14);
      path.lineTo(37, 41);
      path.lineTo(13, 41);
      path.closeSubpath();
      p.drawPath(path);
      for (int k = 0; k < 3; ++k) p.drawLine(QPointF(18, 19 + k * 7), QPointF(32, 19 + k * 7));
      if (g == Receipt) p.drawText(QRectF(13, 30, 24, 11), Qt::AlignCenter, QStringLiteral("₩"));
      break;
    }
    case Truck:
      p.drawRect(QRectF(5, 14, 24, 17));
      p.drawPolygon(QPolygonF({QPointF(29, 19), QPointF(37, 19), QPointF(43, 25), QPointF(43, 31), QPointF(29, 31)}));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(14, 34), 4, 4);
      p.drawEllipse(QPointF(36, 34), 4, 4);
      break;
    case BoxOut:
    case BoxIn:
    case Boxes:
      if (g == Boxes) {
        p.drawRect(QRectF(6, 24, 17, 15));
        p.drawRect(QRectF(25, 24, 17, 15));
        p.drawRect(QRectF(15, 8, 17, 15));
      } else {
        p.drawRect(QRectF(8, 20, 24, 19));
        p.drawLine(QPointF(8, 26), QPointF(32, 26));
        // One arrow, mirrored: the shaft runs between x 30 and 44, and both barbs meet at 44 when
        // it points out, at 30 when it points in.
        const bool out = g == BoxOut;
        p.drawLine(QPointF(out ? 30 : 44, 13), QPointF(out ? 44 : 30, 13));
        p.drawLine(QPointF(out ? 39 : 35, 8), QPointF(out ? 44 : 30, 13));
        p.drawLine(QPointF(out ? 39 : 35, 18), QPointF(out ? 44 : 30, 13));
      }
      break;
    case Clock:
    case Alarm:
      p.drawEllipse(QPointF(24, 25), 15, 15);
      p.drawLine(QPointF(24, 25), QPointF(24, 15));
      p.drawLine(QPointF(24, 25), QPointF(31, 29));
      if (g == Alarm) {
        p.drawLine(QPointF(8, 12), QPointF(13, 7));
        p.drawLine(QPointF(40, 12), QPointF(35, 7));
      }
      break;
    case Chart:
      p.drawLine(QPointF(8, 40), QPointF(40, 40));
      p.drawRect(QRectF(11, 26, 6, 13));
      p.drawRect(QRectF(21, 16, 6, 23));
      p.drawRect(QRectF(31, 21, 6, 18));
      break;
    case Coins:
      for (int k = 0; k < 3; ++k) p.drawEllipse(QRectF(9, 28 - k * 8, 22, 10));
      p.drawEllipse(QPointF(34, 30), 8, 8);
      break;
    case Chat:
    case Sms: {
      QPainterPath path;
      path.addRoundedRect(QRectF(7, 9, 34, 23), 6, 6);
      path.moveTo(15, 32);
      path.lineTo(13, 41);
      path.lineTo(23, 32);
      // The tail's top side lies on the bubble's lower edge, y 9 + 23 = 32; simplified() merges
      // the two into one outline.
      p.drawPath(path.simplified());
      if (g == Sms) p.drawText(QRectF(7, 9, 34, 23), Qt::AlignCenter, QStringLiteral("SMS"));
      else
        for (int k = 0; k < 3; ++k) p.drawPoint(QPointF(16 + k * 8, 21));
      break;
    }
    case Tree:
      p.drawRect(QRectF(18, 6, 12, 9));
      p.drawRect(QRectF(6, 33, 12, 9));
      p.drawRect(QRectF(30, 33, 12, 9));
      p.drawLine(QPointF(24, 15), QPointF(24, 24));
      p.drawLine(QPointF(12, 24), QPointF(36, 24));
      p.drawLine(QPointF(12, 24), QPointF(12, 33));
      p.drawLine(QPointF(36, 24), QPointF(36, 33));
      break;
    case List:
      for (int k = 0; k < 4; ++k) {
        p.drawRect(QRectF(8, 9 + k * 8, 5, 5));
        p.drawLine(QPointF(18, 11.5 + k * 8), QPointF(40, 11.5 + k * 8));
      }
      break;
    case Cart:
      p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(11, 9), QPointF(16, 31), QPointF(38, 31), QPointF(42, 15),
                                QPointF(13, 15)}));
      p.drawEllipse(QPointF(18, 38), 3, 3);
      p.drawEllipse(QPointF(35, 38), 3, 3);
      break;
    case Wrench:
      // Drawn upright around the origin and turned 45 degrees anticlockwise, so the head points to
      // the upper left. Without save and restore the moved axes would stay in force for whatever
      // is painted next.
      p.save();
      p.translate(24, 24);
      p.rotate(-45);
      p.drawRoundedRect(QRectF(-4, -4, 8, 24), 3, 3);
      p.drawEllipse(QPointF(0, -10), 9, 9);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(-3, -20, 6, 9));
      p.restore();
      break;
    case Drop: {
      QPainterPath path;
      path.moveTo(24, 6);
      path.cubicTo(34, 20, 38, 26, 38, 31);
      // Angle 0 is the circle's right end, (38, 31), where the first curve stopped. The negative
      // sweep runs clockwise through the bottom to (10, 31), where the last curve starts.
      path.arcTo(QRectF(10, 17, 28, 28), 0, -180);
      path.cubicTo(10, 26, 14, 20, 24, 6);
      p.drawPath(path);
      break;
    }
    case Swap:
      p.setBrush(Qt::NoBrush);
      p.drawLine(QPointF(8, 17), QPointF(38, 17));
      p.drawLine(QPointF(31, 10), QPointF(38, 17));
      p.drawLine(QPointF(40, 31), QPointF(10, 31));
      p.drawLine(QPointF(17, 38), QPointF(10, 31));
      break;
    case Card:
      p.drawRoundedRect(QRectF(5, 12, 38, 25), 3, 3);
      p.setBrush(c);
      p.drawRect(QRectF(5, 17, 38, 5));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(10, 27, 12, 5));
      break;
    case Percent:
      p.drawEllipse(QPointF(15, 15), 6, 6);
      p.drawEllipse(QPointF(33, 33), 6, 6);
      p.drawLine(QPointF(36, 10), QPointF(12, 38));
      break;
    case Route:
      p.drawEllipse(QPointF(11, 36), 5, 5);
      p.drawEllipse(QPointF(37, 12), 5, 5);
      p.setBrush(Qt::NoBrush);
      p.drawPath([] {
        QPainterPath path;
        path.moveTo(16, 36);
        path.cubicTo(40, 36, 8, 12, 32, 12);
        return path;
      }());
      break;
    case Person:
    case Group:
      // The two figures at the sides go first, so that the middle one, shared with Person, covers
      // them where they overlap.
      if (g == Group) {
        p.drawEllipse(QPointF(14, 17), 5, 5);
        p.drawEllipse(QPointF(34, 17), 5, 5);
        p.drawChord(QRectF(5, 25, 18, 18), 0, 180 * 16);
        p.drawChord(QRectF(25, 25, 18, 18), 0, 180 * 16);
      }
      p.drawEllipse(QPointF(24, 15), 7, 7);
      // Qt counts these angles in sixteenths of a degree: 180 * 16 is the upper half, cut flat at
      // y 25 + 13 = 38.
      p.drawChord(QRectF(11, 25, 26, 26), 0, 180 * 16);
      break;
    case Ticket: {
      QPainterPath path;
      path.addRoundedRect(QRectF(5, 13, 38, 22), 3, 3);
      QPainterPath notch;
      notch.addEllipse(QPointF(5, 24), 4, 4);
      notch.addEllipse(QPointF(43, 24), 4, 4);
      p.drawPath(path.subtracted(notch));
      p.drawLine(QPointF(30, 15), QPointF(30, 33));
      break;
    }
    case Star: {
      QPolygonF star;
      // Ten corners 36 degrees apart, alternately 17 and 7.5 from the centre. The start at -90
      // degrees puts the first one straight up, at (24, 25 - 17) = (24, 8).
      for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? 7.5 : 17;
        const double a = qDegreesToRadians(-90.0 + k * 36.0);
        star << QPointF(24 + r * qCos(a), 25 + r * qSin(a));
      }
      p.drawPolygon(star);
      break;
    }
    case Building:
      p.drawRect(QRectF(10, 8, 20, 33));
      p.drawRect(QRectF(30, 20, 10, 21));
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 2; ++k) p.drawPoint(QPointF(16 + k * 8, 15 + r * 8));
      break;
    case Ban:
      p.drawEllipse(QPointF(24, 15), 7, 7);
      p.drawChord(QRectF(11, 25, 26, 26), 0, 180 * 16);
      p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 3.2, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(24, 24), 19, 19);
      p.drawLine(QPointF(11, 11), QPointF(37, 37));
      break;
    case Tag:
      p.drawPolygon(QPolygonF({QPointF(8, 8), QPointF(24, 8), QPointF(41, 25), QPointF(25, 41), QPointF(8, 24)}));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(16, 16), 3, 3);
      break;
    case Mail:
      p.drawRect(QRectF(6, 12, 36, 25));
      p.drawPolyline(QPolygonF({QPointF(6, 12), QPointF(24, 27), QPointF(42, 12)}));
      break;
    case Board:
      p.drawRect(QRectF(6, 8, 36, 26));
      p.drawLine(QPointF(16, 34), QPointF(12, 42));
      p.drawLine(QPointF(32, 34), QPointF(36, 42));
      p.drawLine(QPointF(12, 16), QPointF(36, 16));
      p.drawLine(QPointF(12, 23), QPointF(30, 23));
      break;
    case Gear: {
      QPolygonF teeth;
      // Corners come in pairs: k 0 and 1 at radius 17, 2 and 3 at 12, and so on, which makes four
      // teeth and four gaps.
      for (int k = 0; k < 16; ++k) {
        const double r = (k / 2) % 2 ? 12 : 17;
        const double a = qDegreesToRadians(k * 22.5);
        teeth << QPointF(24 + r * qCos(a), 24 + r * qSin(a));
      }
      p.drawPolygon(teeth);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(24, 24), 5, 5);
      break;
    }
    case Headset:
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(9, 8, 30, 30), 0, 180 * 16);
      p.setBrush(fill);
      p.drawRoundedRect(QRectF(6, 22, 8, 14), 3, 3);
      p.drawRoundedRect(QRectF(34, 22, 8, 14), 3, 3);
      p.drawLine(QPointF(38, 36), QPointF(28, 42));
      break;
    case Home:
      p.drawPolygon(QPolygonF({QPointF(6, 24), QPointF(24, 8), QPointF(42, 24)}));
      p.drawRect(QRectF(11, 24, 26, 17));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(20, 29, 8, 12));
      break;
    case Exit:
      p.setBrush(Qt::NoBrush);
      // The arc starts at 120 degrees and runs 300 anticlockwise to 420, that is 60, leaving a gap
      // at the top for the upright line.
      p.drawArc(QRectF(9, 10, 30, 30), 120 * 16, 300 * 16);
      p.drawLine(QPointF(24, 6), QPointF(24, 24));
      break;
    case Book:
      p.drawRect(QRectF(7, 9, 16, 30));
      p.drawRect(QRectF(25, 9, 16, 30));
      for (int k = 0; k < 3; ++k) {
        p.drawLine(QPointF(11, 17 + k * 6), QPointF(19, 17 + k * 6));
        p.drawLine(QPointF(29, 17 + k * 6), QPointF(37, 17 + k * 6));
      }
      break;
  }
}

// The background is part of the picture because JPG holds no transparency. The inset of 1 keeps
// the 1.5 wide hover outline inside the image.
QImage Canvas(bool hover) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(kBand);
  if (hover) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xf0, 0xa0, 0x40), 1.5));
    p.setBrush(kHoverBand);
    p.drawRoundedRect(QRectF(1, 1, kSize - 2, kSize - 2), 7, 7);
  }
  return image;
}

// On hover the colour is darkened before DrawGlyph derives the fill from it, so outline and fill
// change together. The font serves the glyphs with text, Receipt and Sms; its size is in pixels,
// so the screen resolution does not alter it.
QImage Draw(Glyph glyph, const QColor& colour, bool hover) {
  QImage image = Canvas(hover);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  DrawGlyph(p, glyph, hover ? colour.darker(125) : colour);
  return image;
}

}  // namespace

QString ToolbarImagePath(const QString& programFolder, const QString& state, int group, int button) {
  return programFolder + QStringLiteral("/vtres/") + state + QStringLiteral("/Tab_") + QString::number(group) + u'_' +
         QString::number(button) + QStringLiteral(".jpg");
}

// Has a picture for any input: a button number outside the group's list gets List in the group's
// colour, an unknown group gets List in grey. The skipped numbers are not looked at here, so group
// 5, button 6 still draws Sms.
QImage DrawToolbarImage(int group, int button, bool hover) {
  for (const Row& row : Rows()) {
    if (row.group != group) continue;
    const Glyph g = button >= 0 && button < row.glyphs.size() ? row.glyphs.at(button) : List;
    return Draw(g, GroupColour(group), hover);
  }
  return Draw(List, GroupColour(group), hover);
}

// The index is clamped: -1 gives the first picture, 7 the last.
QImage DrawTopButtonImage(int index, bool hover) {
  static const Glyph glyphs[] = {Chat, Headset, Book};
  const Glyph g = glyphs[qBound(0, index, 2)];
  return Draw(g, GroupColour(6), hover);
}

// Existing files are kept whatever they show, so a changed glyph reaches a folder only once its
// old file is gone. A folder that cannot be made ends the run at once, while a picture that cannot
// be saved only turns the result false.
bool EnsureToolbarImages(const QString& programFolder) {
  bool ok = true;
  for (const QString state : {QStringLiteral("Normal"), QStringLiteral("Hover")}) {
    const QString folder = programFolder + QStringLiteral("/vtres/") + state;
    if (!QDir().mkpath(folder)) return false;
    for (const Row& row : Rows()) {
      for (int n = 0; n < row.glyphs.size(); ++n) {
        if (row.skipped.contains(n)) continue;
        const QString file = ToolbarImagePath(programFolder, state, row.group, n);
        if (QFileInfo::exists(file)) continue;
        // save() stands left of the && so that it still runs after an earlier failure has made ok
        // false.
        ok = DrawToolbarImage(row.group, n, state == QLatin1String("Hover")).save(file, "JPG", 92) && ok;
      }
    }
  }
  return ok;
}
