package info.torimo.yumegatari;

import java.util.ArrayList;

// Stands in for the game's activity in the bridge tests: every host method records its call as
// "method|argument|argument", and the test takes the lines back.
public class yumegatari {
    private static final ArrayList<String> calls = new ArrayList<>();

    private static synchronized void record(String line) {
        calls.add(line);
    }

    public static void rateAndReviewApp(String url) {
        record("rateAndReviewApp|" + url);
    }

    public static void postToTwitter(String text, String imagePath) {
        record("postToTwitter|" + text + "|" + imagePath);
    }

    public static void postHighScore(int board, int score) {
        record("postHighScore|" + board + "|" + score);
    }

    public static void openRanking() {
        record("openRanking");
    }

    public static void koikoiVibe() {
        record("koikoiVibe");
    }

    public static void standBy() {
        record("standBy");
    }

    public static void showGamefeatWallAd() {
        record("showGamefeatWallAd");
    }

    // A host method that fails: the bridge must clear the exception and carry on.
    public static void failingCall() {
        record("failingCall");
        throw new IllegalStateException("host failure");
    }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }
}
