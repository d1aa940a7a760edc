"""The balance report: plays the opponents at every level on the simulator and draws the results."""
