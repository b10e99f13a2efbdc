#pragma once
// Text crosses the Qt boundary here: the launcher's data is Windows-1251, Qt holds Unicode.
#include <QString>
#include <string>
#include <string_view>

#include "common/cp1251.h"

namespace orvantis {

inline QString ToQ(std::string_view cp1251) {
  return QString::fromStdString(orv::Cp1251ToUtf8(cp1251));
}
inline std::string FromQ(const QString& s) {
  return orv::Utf8ToCp1251(s.toStdString());
}

}  // namespace orvantis
