#pragma once

#include "themes/kiosk_theme.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <algorithm>

// The accessibility colour rule, measured on what the window draws: every
// text shown on an enabled control contrasts with the background behind it
// by at least 4.5:1, large text (24 px, or 18.7 px bold) by at least 3:1.
// The background is the most common colour of the text's own area; the text
// colour is the drawn colour there that differs most from it, so opacity,
// overlays and colours chosen by a style are all counted as seen.
namespace test {

struct ColourProblem {
    QString text;
    QString objectName;
    double ratio = 0;
    double required = 0;
};

namespace colour_rule {

inline bool isTextItem(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

inline bool effectivelyEnabled(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (!item->isEnabled()) {
            return false;
        }
    }
    return true;
}

inline double requiredRatio(const QQuickItem *item)
{
    const QFont font = item->property("font").value<QFont>();
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4.0 / 3.0;
    const bool large = pixels >= 24 || (font.bold() && pixels >= 18.66);
    return large ? 3.0 : 4.5;
}

// The text's area in the picture: the item's own rectangle inside its
// padding, narrowed to the drawn text when the item reports it.
inline QRect textArea(QQuickItem *item, const QImage &picture)
{
    const auto padding = [item](const char *side) { return item->property(side).toDouble(); };
    QRectF local(0, 0, item->width(), item->height());
    local.adjust(padding("leftPadding"), padding("topPadding"), -padding("rightPadding"), -padding("bottomPadding"));
    const double contentWidth = item->property("contentWidth").toDouble();
    const double contentHeight = item->property("contentHeight").toDouble();
    if (contentWidth > 0 && contentWidth < local.width()) {
        const int alignment = item->property("horizontalAlignment").toInt();
        if (alignment & Qt::AlignRight) {
            local.setLeft(local.right() - contentWidth);
        } else if (alignment & Qt::AlignHCenter) {
            local.setLeft(local.left() + (local.width() - contentWidth) / 2);
        }
        local.setWidth(contentWidth);
    }
    if (contentHeight > 0 && contentHeight < local.height()) {
        const int alignment = item->property("verticalAlignment").toInt();
        if (alignment & Qt::AlignBottom) {
            local.setTop(local.bottom() - contentHeight);
        } else if (alignment & Qt::AlignVCenter) {
            local.setTop(local.top() + (local.height() - contentHeight) / 2);
        }
        local.setHeight(contentHeight);
    }
    const double ratio = item->window()->devicePixelRatio();
    QRectF scene = item->mapRectToScene(local);
    for (QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor->clip()) {
            scene &= ancestor->mapRectToScene(QRectF(0, 0, ancestor->width(), ancestor->height()));
        }
    }
    const QRect pixels(qRound(scene.x() * ratio), qRound(scene.y() * ratio), qRound(scene.width() * ratio),
                       qRound(scene.height() * ratio));
    return pixels.intersected(picture.rect());
}

inline QList<QQuickItem *> shownTextItems(QQuickItem *root)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (!item->isVisible() || item->opacity() <= 0) {
            continue;
        }
        if (isTextItem(item) && !item->property("text").toString().trimmed().isEmpty()) {
            found.append(item);
        }
        pending.append(item->childItems());
    }
    return found;
}

// The measured contrast of the text in the area, or 0 when nothing is drawn.
inline double measuredRatio(const QImage &picture, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[picture.pixel(x, y) | 0xFF000000];
        }
    }
    if (counts.size() < 2) {
        return 0;
    }
    const QRgb background = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                                return a.second < b.second;
                            })->first;
    double best = 1;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it) {
        best = std::max(best, KioskTheme::contrastRatio(QColor(background), QColor(*it)));
    }
    return best;
}

} // namespace colour_rule

// Every text shown in the window (or only those inside `within`, a dialog
// over a dimmed page) that breaks the rule; a text drawn in its background's
// colour measures 0. Texts outside the window or clipped away and those of
// disabled controls are skipped.
inline QList<ColourProblem> colourProblems(QQuickWindow *window, QQuickItem *within = nullptr)
{
    const QImage picture = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    QList<ColourProblem> problems;
    for (QQuickItem *item : colour_rule::shownTextItems(within ? within : window->contentItem())) {
        if (!colour_rule::effectivelyEnabled(item)) {
            continue;
        }
        const QRect area = colour_rule::textArea(item, picture);
        if (area.width() < 4 || area.height() < 4) {
            continue;
        }
        const double required = colour_rule::requiredRatio(item);
        const double ratio = colour_rule::measuredRatio(picture, area);
        if (ratio < required) {
            problems.append({item->property("text").toString().left(60), item->objectName(), ratio, required});
        }
    }
    return problems;
}

inline QString describe(const QList<ColourProblem> &problems)
{
    QStringList lines;
    for (const ColourProblem &problem : problems) {
        lines << QStringLiteral("\"%1\" (%2): %3:1, needs %4:1")
                     .arg(problem.text, problem.objectName)
                     .arg(problem.ratio, 0, 'f', 2)
                     .arg(problem.required, 0, 'f', 1);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace test
