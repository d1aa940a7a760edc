package yumetest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

// The app: like a phone's, its classes (the activity and the driver) come from its own class
// loader, not the system's, so only threads that came from the app's code find them by name.
// Arguments: the jars of the activity and the driver, and the game library's name.
public class EmbeddingApp {
    public static void main(String[] args) throws Exception {
        URL[] jars = {new File(args[0]).toURI().toURL(), new File(args[1]).toURI().toURL()};
        try (URLClassLoader app = new URLClassLoader(jars, ClassLoader.getPlatformClassLoader())) {
            Class<?> driver = Class.forName("yumetest.GameDriver", true, app);
            int failed = (Integer) driver.getMethod("run", String.class).invoke(null, args[2]);
            System.exit(failed == 0 ? 0 : 1);
        }
    }
}
