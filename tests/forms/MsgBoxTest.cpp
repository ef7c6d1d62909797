// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QMessageBox>

#include "GuiTest.h"
#include "MessageRecorder.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"

namespace zirbel::forms {
namespace {

using testsupport::MessageRecorder;

// Message boxes are checked along two routes. With the default recorder a call needs nobody to
// answer it: it returns Ok and leaves its text, title, icon and style in the recorder's list. In
// ShowForReal mode a real QMessageBox opens, and a callback registered beforehand has to answer
// it. Both tests read the list only after the calls have returned.
TEST(MsgBoxTest, RecorderSeesTextTitleAndIcon) {
  setMsgBoxTitle("Programa");
  MessageRecorder seen;
  EXPECT_EQ(MsgBox("no ha seleccionado fichero"), MsgBoxResult::Ok);
  EXPECT_EQ(MsgBox("Error: Unidad no preparada", MsgBoxStyle::Exclamation, "Aviso"), MsgBoxResult::Ok);
  ASSERT_EQ(seen.messages().size(), 2u);
  EXPECT_EQ(seen.messages()[0].text, "no ha seleccionado fichero");
  // The first call passes no title, so it gets the one from setMsgBoxTitle; an explicit title, as
  // in the second call, takes its place.
  EXPECT_EQ(seen.messages()[0].title, "Programa");
  EXPECT_EQ(seen.messages()[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.messages()[1].title, "Aviso");
  EXPECT_EQ(seen.messages()[1].icon, QMessageBox::Warning);
  EXPECT_EQ(seen.messages()[1].style, MsgBoxStyle::Exclamation);
}

class Owner : public Form {
 public:
  Owner() { setObjectName("Owner"); }
};

TEST(MsgBoxTest, ShownApplicationModalOverTheActiveModalWindow) {
  MessageRecorder seen(MessageRecorder::Mode::ShowForReal);
  QString shownText;
  bool appModal = false;
  bool hasOnlyOk = false;
  // Registered before ShowModal, which returns only once the form is gone. The box's own callback
  // is registered inside this one, so the box opens while Owner is the active modal window.
  testsupport::whenModal("Owner", [&](QWidget*) {
    testsupport::whenModal("MsgBox", [&](QWidget* box) {
      auto* m = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(m, nullptr);
      shownText = m->text();
      appModal = m->windowModality() == Qt::ApplicationModal;
      hasOnlyOk = m->buttons().size() == 1 && m->button(QMessageBox::Ok) != nullptr;
      testsupport::answerOk(box);
    });
    EXPECT_EQ(MsgBox("Atención, el número total de minutos debe de ser menor de 60min"), MsgBoxResult::Ok);
    form<Owner>().Unload();
  });
  form<Owner>().ShowModal();
  EXPECT_EQ(shownText, "Atención, el número total de minutos debe de ser menor de 60min");
  EXPECT_TRUE(appModal);
  EXPECT_TRUE(hasOnlyOk);
  ASSERT_EQ(seen.messages().size(), 1u);
  EXPECT_EQ(seen.messages()[0].owner, "Owner");
}

}  // namespace
}  // namespace zirbel::forms
