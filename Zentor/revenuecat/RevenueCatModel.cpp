/*
 * The constructor only passes the parent on to QObject.
 */
#include "Zentor/revenuecat/RevenueCatModel.h"

namespace zentor {

RevenueCatModel::RevenueCatModel(QObject* parent) : QObject(parent) {}

}  // namespace zentor
