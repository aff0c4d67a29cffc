#include "Zentor/revenuecat/model/RevenueCatModel.h"

namespace zentor {

RevenueCatModel::RevenueCatModel(QObject* parent) : QObject(parent) {}

}  // namespace zentor
