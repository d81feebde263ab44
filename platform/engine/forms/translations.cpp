// The texts of the forms in other languages, by their English wording. What is missing stays English.
#include "platform/engine/forms/board_forms.h"

namespace forms {
namespace {

// Pairs English texts of the forms with their French and Spanish wording, and joins these short
// lists with the larger German and Japanese sets. The English text is the key, so it must match
// the wording used on the forms: after a prompt is reworded there, its old entry no longer
// applies. kTables ties each list to a language code, and kTranslations carries both kinds.
constexpr Phrase kFrench[] = {
    {u"Favorites", u"Favoris"},
    {u"Tweaker", u"Réglages"},
    {u"Settings", u"Paramètres"},
    {u"System Info.", u"Infos système"},
    {u"Boot", u"Démarrage"},
    {u"Save & Exit", u"Enregistrer et quitter"},
    {u"System Language", u"Langue du système"},
    {u"System Date", u"Date système"},
    {u"System Time", u"Heure système"},
    {u"Enabled", u"Activé"},
    {u"Disabled", u"Désactivé"},
    {u"Memory Profile", u"Profil mémoire"},
    {u"CPU Clock Control", u"Fréquence de base"},
    {u"Administrator Password", u"Mot de passe administrateur"},
    {u"User Password", u"Mot de passe utilisateur"},
    {u"Exit Without Saving", u"Quitter sans enregistrer"},
    {u"Load Optimized Defaults", u"Charger les valeurs optimisées"},
};

// Holds the same keys in the same order as the French list, which makes a gap easy to spot.
constexpr Phrase kSpanish[] = {
    {u"Favorites", u"Favoritos"},
    {u"Tweaker", u"Ajuste"},
    {u"Settings", u"Configuración"},
    {u"System Info.", u"Sistema"},
    {u"Boot", u"Arranque"},
    {u"Save & Exit", u"Guardar y salir"},
    {u"System Language", u"Idioma del sistema"},
    {u"System Date", u"Fecha del sistema"},
    {u"System Time", u"Hora del sistema"},
    {u"Enabled", u"Activado"},
    {u"Disabled", u"Desactivado"},
    {u"Memory Profile", u"Perfil de memoria"},
    {u"CPU Clock Control", u"Reloj base"},
    {u"Administrator Password", u"Contraseña de administrador"},
    {u"User Password", u"Contraseña de usuario"},
    {u"Exit Without Saving", u"Salir sin guardar"},
    {u"Load Optimized Defaults", u"Cargar valores optimizados"},
};

// The code selects the list: "Boot" becomes "Démarrage" under fr-FR and "Arranque" under es-ES.
constexpr Translation kTables[] = {{u"fr-FR", kFrench}, {u"es-ES", kSpanish}};
// These are whole form sets, not phrase lists, so they are attached as parts.
constexpr const FormSet* kLargerTables[] = {&kGermanTranslation, &kJapaneseTranslation};

}  // namespace

constinit const FormSet kTranslations = {.Translations = kTables, .Parts = kLargerTables};

}  // namespace forms
