// The data entry dialog's change handlers: each field's change runs its
// handler, and each handler its calculation.
#include "tests/forms/DataEntryFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace data_entry_test;

// Each row is one handler and three sheet fields, named by member pointers so one loop can cover
// every handler: two inputs to preload and the output it should fill.
struct HandlerCase {
    const char* name;
    void (TDataEntryForm::*handler)();
    // The two inputs the calculation reads, set without a change event.
    TSheetNumber TSheetState::*first;
    double firstValue;
    TSheetNumber TSheetState::*second;
    double secondValue;
    // What it writes.
    TSheetNumber TSheetState::*output;
    // The exact text the output should show afterwards, compared as a string.
    const char* text;
};

// Writing LastValidText too keeps the preset text as the field's accepted value.
void setQuietly(TSheetNumber& field, double value) {
    field.Value = value;
    field.Text = field.LastValidText = QString::number(value);
}

// Handlers that share a calculation share the same inputs and expected text, e.g. 600 and 100 give
// "500" for both the dry sample and the pan weight handlers.
const HandlerCase kHandlers[] = {
    {"DrySampleWeightChange", &TDataEntryForm::DrySampleWeightChange, &TSheetState::DrySampleWeight,
     600, &TSheetState::PanWeight, 100, &TSheetState::CalcWeight, "500"},
    {"PanWeightChange", &TDataEntryForm::PanWeightChange, &TSheetState::DrySampleWeight, 600,
     &TSheetState::PanWeight, 100, &TSheetState::CalcWeight, "500"},
    {"WeightAfterWashChange", &TDataEntryForm::WeightAfterWashChange, &TSheetState::WeightAfterWash,
     250, &TSheetState::WashedPanWeight, 50, &TSheetState::WashedSampleWeight, "200"},
    {"WashedPanWeightChange", &TDataEntryForm::WashedPanWeightChange, &TSheetState::WeightAfterWash,
     250, &TSheetState::WashedPanWeight, 50, &TSheetState::WashedSampleWeight, "200"},
    {"AirDriedChange", &TDataEntryForm::AirDriedChange, &TSheetState::AirDried, 105.2,
     &TSheetState::OvenDried, 100, &TSheetState::CorFactor, "5.2"},
    {"OvenDriedChange", &TDataEntryForm::OvenDriedChange, &TSheetState::AirDried, 105.2,
     &TSheetState::OvenDried, 100, &TSheetState::CorFactor, "5.2"},
    {"HydrometerWgtChange", &TDataEntryForm::HydrometerWgtChange, &TSheetState::HydrometerWgt, 150,
     &TSheetState::HydrometerPanWgt, 100, &TSheetState::HydrometerSampleWgt, "50"},
    {"HydrometerPanWgtChange", &TDataEntryForm::HydrometerPanWgtChange, &TSheetState::HydrometerWgt,
     150, &TSheetState::HydrometerPanWgt, 100, &TSheetState::HydrometerSampleWgt, "50"},
    {"HydrometerWgtRetainedChange", &TDataEntryForm::HydrometerWgtRetainedChange,
     &TSheetState::HydrometerWgt, 150, &TSheetState::HydrometerPanWgt, 100,
     &TSheetState::HydrometerSampleWgt, "50"},
};

TEST(DataEntryHandlers, EachHandlerRunsItsCalculation) {
    for (const HandlerCase& c : kHandlers) {
        // A new form per case keeps one case's output from carrying into the next.
        auto form = filled(TSieve());
        TTestSheet& sheet = form->Sheet;
        setQuietly(sheet.*c.first, c.firstValue);
        setQuietly(sheet.*c.second, c.secondValue);
        // Makes sure the output doesn't already read the expected text, so the later check shows
        // that the handler wrote it.
        ASSERT_NE((sheet.*c.output).Text, c.text) << c.name;
        ((*form).*c.handler)();
        // The case name is added to the failure message to show which handler failed.
        EXPECT_EQ((sheet.*c.output).Text, c.text) << c.name;
    }
}

// The field each handler is named after runs it when it changes.
TEST(DataEntryHandlers, EachFieldsChangeRunsItsHandler) {
    // Matched to kHandlers by index, so both arrays must keep the same order and length (nine).
    TSheetNumber TSheetState::*const changed[] = {&TSheetState::DrySampleWeight,
                                                  &TSheetState::PanWeight,
                                                  &TSheetState::WeightAfterWash,
                                                  &TSheetState::WashedPanWeight,
                                                  &TSheetState::AirDried,
                                                  &TSheetState::OvenDried,
                                                  &TSheetState::HydrometerWgt,
                                                  &TSheetState::HydrometerPanWgt,
                                                  &TSheetState::HydrometerWgtRetained};
    // An index loop, because each case is paired with changed[i].
    for (size_t i = 0; i < std::size(kHandlers); ++i) {
        const HandlerCase& c = kHandlers[i];
        auto form = filled(TSieve());
        TTestSheet& sheet = form->Sheet;
        setQuietly(sheet.*c.first, c.firstValue);
        setQuietly(sheet.*c.second, c.secondValue);
        TSheetNumber& field = sheet.*changed[i];
        // Takes the field's current text again, so the field's own change path has to run the
        // handler; nothing else here would update the output.
        field.TakeText(field.Text);
        EXPECT_EQ((sheet.*c.output).Text, c.text) << c.name;
    }
}

} // namespace
