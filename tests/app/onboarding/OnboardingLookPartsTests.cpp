#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Zentor/look/CalmCard.h"
#include "Zentor/look/CalmHeader.h"
#include "Zentor/look/CalmSection.h"
#include "Zentor/look/CalmStepBadge.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/onboarding/OnboardingView.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class OnboardingLookPartsTest : public ShellTest {};

TEST_F(OnboardingLookPartsTest, TheSheetIsBuiltFromTheSharedLookParts) {
    makeModel();
    for (AppLook look : {AppLook::calm, AppLook::bold, AppLook::classic}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        const AppLook drawn = look == AppLook::bold ? AppLook::bold : AppLook::calm;
        OnboardingView sheet(model->accounts(), look);
        // The "Key details" section, the two mode cards, four numbered steps.
        const QList<CalmSection*> sections = sheet.findChildren<CalmSection*>();
        ASSERT_EQ(sections.size(), 1);
        EXPECT_EQ(sections.front()->header()->titleLabel()->text(), "KEY DETAILS");
        EXPECT_EQ(sheet.findChildren<CalmCard*>().size(), 3);
        const QList<CalmStepBadge*> badges = sheet.findChildren<CalmStepBadge*>();
        ASSERT_EQ(badges.size(), 4);
        for (CalmStepBadge* badge : badges) EXPECT_EQ(badge->look(), drawn);
        // Three field rows and the footer are separated by hairlines.
        EXPECT_EQ(sheet.findChildren<LookHairline*>().size(), 4);
        // The fields and the main button take the look's styles.
        EXPECT_FALSE(sheet.clientIdField()->hasFrame());
        EXPECT_TRUE(sheet.saveButton()->styleSheet().contains(
            AppLooks::theme(drawn, colorSchemeOf(sheet.palette())).accent.name(QColor::HexArgb)));
        // Only the bold look paints a canvas behind the sheet.
        EXPECT_EQ(sheet.autoFillBackground(), drawn == AppLook::bold);
    }
}

}  // namespace
}  // namespace zentor::test
