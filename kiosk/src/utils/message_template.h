#pragma once

#include <QList>
#include <QString>

#include <utility>

using PlaceholderValues = QList<std::pair<QString, QString>>;

// Fills the "{key}" placeholders of a message text in one pass: a value that
// itself holds "{title}" or "{detail}" stays literal in the result. A
// placeholder without a value stays as it is.
QString fillPlaceholders(const QString &text, const PlaceholderValues &values);
