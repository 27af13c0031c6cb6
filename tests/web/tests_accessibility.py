"""Accessibility: axe-core finds nothing on the page in any state the program passes through,
on a desktop and on a touch screen."""
from driver import PageTest
from tests_tour import TOUR, TOUR_STATES


class Accessibility(PageTest):
    def walk_checking_each_state(self, device):
        states = {step: name for name, step in TOUR_STATES.items()}

        def check(step):
            if step in states:
                self.assertNoAxeViolations(f"{states[step]} ({device})")

        self.walk(TOUR, each_step=check)

    def test_no_violation_in_any_state_on_a_desktop(self):
        self.walk_checking_each_state("desktop")

    def test_no_violation_in_any_state_on_a_touch_screen(self):
        self.emulate(390, 844, mobile=True, touch=True)
        self.walk_checking_each_state("touch screen")
