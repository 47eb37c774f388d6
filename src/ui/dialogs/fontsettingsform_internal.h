#pragma once
// Pieces shared by the pages of the Font Settings dialog.
#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <string>
#include <vector>

namespace tsy::fontsettings {

constexpr long double kInt16Min = -32768, kInt16Max = 32767, kUInt16Max = 65535, kUInt32Max = 4294967295.0L;
// The largest 16.16 value five decimals can show without rounding past it.
constexpr long double kFixedMax = 32767.99998L;

inline QGroupBox* Group(QWidget* Parent, const QString& Title) { return new QGroupBox(Title, Parent); }

// A list of Items whose data is each item's position.
inline QComboBox* NewChoice(QWidget* Parent, const char* Name, const std::vector<std::string>& Items) {
  auto* box = new QComboBox(Parent);
  box->setObjectName(QString::fromLatin1(Name));
  for (size_t i = 0; i < Items.size(); ++i) box->addItem(QString::fromStdString(Items[i]), int(i));
  return box;
}

}  // namespace tsy::fontsettings
