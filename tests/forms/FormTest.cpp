#include <gtest/gtest.h>

#include "GuiTest.h"
#include "forms/Controls.h"
#include "forms/Form.h"

namespace zirbel::forms {
namespace {

class Plain : public Form {
 public:
  Plain() {
    setObjectName("Plain");
    salir = makeButton(this, "Salir", "Salir");
    connect(salir, &QPushButton::clicked, this, [] {
      form<Plain>().Hide();
      form<Plain>().Unload();
    });
  }
  void Form_Load() override { ++loads; }
  QPushButton* salir;
  int loads = 0;
};

TEST(FormSmoke, ShowModalAndUnloadFromOwnHandler) {
  testsupport::whenModal("Plain", [](QWidget* w) { testsupport::click(w, "Salir"); });
  form<Plain>().ShowModal();
  EXPECT_EQ(form<Plain>().state(), FormState::NotLoaded);
}

}  // namespace
}  // namespace zirbel::forms
