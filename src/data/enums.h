#pragma once
#include "data/enum_names.h"

// Enumerations shared by the tables, the saves and every subsystem. A table
// column that names one of them holds the value's name exactly. (LanguageType
// lives with the localization code, in data/language_type.h.)

QM_ENUM(Tier, Normal, Uncommon, Rare, Epic, Legendary);
QM_ENUM(EquipSlot, Head, RightHand, LeftHand, Inner, Chest, Back, Waist, Arms, Foots, Finger0, Finger1);
QM_ENUM(ItemInvenType, Inventory, Warehouse);
QM_ENUM(CurrencyType, Gold, Gem);
QM_ENUM(RewardType, Currency, Item, MapUnlock);
QM_ENUM(PostType, Gold, Gem, Item);
QM_ENUM(QuickSlotType, Item, Magic);
QM_ENUM(PriceType, WatchVideo, Gem);
QM_ENUM(QuestState, Unaccepted, InProgress, Completed, InProgressCanNotCompleate, InProgressCanCompleate);
QM_ENUM(MissionState, Standby, Ongoing, Complete);
QM_ENUM(QuestMissionType, Dialog, MonsterKill, CollectItem, GearEquip, QuickslotRegistItem, QuickslotSetAutoItem,
        TakeOutItemInWarehouse, MoveMap, UseItem, CraftItem, FriendGearEquip, RegistShapeChange, RegistFriend,
        QuickslotRegistMagic, MissionClear, DungeonClear, EngraveRune, Achieve, PurchaseGoods, CompleteSetGear);
QM_ENUM(EventTriggerType, MapStart, NPCClick, DialogEnd, QuestComplete);
QM_ENUM(PlayerSpawnType, Default, EastGate, WestGate, SouthGate, NorthGate);
QM_ENUM(DungeonDifficulty, Easy, Normal, Hard);
QM_ENUM(ActionButtonType, None, Dialog, TresureBox, Attack, Gate);
QM_ENUM(OptionType, Damage, TwoHanded, Defence, DamageReduction, Str, Dex, Con, Int, Wis, Hit, MagicBonus, MaxHp,
        MaxMp, HeatResist, ColdResist, WindResist, PoisonResist, MoveSpeed, AttackSpeed, HPRegen, MPRegen,
        IncreasedCarryingWeight, Unbreakable, UndeadDamage, DemonDamage, HPAbsorb, MPAbsorb, GearHaste, GearBerserk,
        FlameWeapon, IceWeapon, LightningWeapon, SwordImpact, Weight, UseMana, Cooldown, RuneWord, SafeEnchant,
        BrokenLevel, Description);
QM_ENUM(PopupMessage, PurchaseSuccess, PurchaseFailed, InventoryExtended, WarehouseExtended, ExtendFail, MailReceived,
        ClearInventory, LockedSlot, DeleteCharacter, TryGuestLogin, TryRemoveItem, GetMagic, GetShapeChange, GetFriend,
        FusionSuccess, TryCraft, TryPenaltyCraft, CraftSuccess, CraftFail, TryEnhancement, EnchantSuccess,
        EnchantFail, TryEngravement, EngraveSuccess, EngraveFail, MissionSelect, MissionGiveUp, MissionReset,
        MissionComplete, CloudUploadComplete, CloudSignInFail, CloudSignUpFail, NoDungeonKey, NoGold,
        DataIntegrityError, RecoverySuccess, RecoveryFail);
QM_ENUM(AttackType, Sword, Bow, Magic);
QM_ENUM(LookDirection, Left, Right);
QM_ENUM(DamageType, Normal, Fire, Ice, Lightning, Heat, Cold, Wind, Poison);
QM_ENUM(MonsterType, Normal, Attack, Defense);
QM_ENUM(MonsterWeekness, None, Fire, Ice, Lightning);
QM_ENUM(NPCType, Portal, Warehouse, Forge, GeneralShop, GearShop, Vigilante, Alchemy, Enchant, Mailbox);
QM_ENUM(GateDirection, West, East, North, South);
QM_ENUM(ItemButtonType, Equip, Unequip, Use, Regist, Cancel, Unregist, None);
QM_ENUM(CraftType, Forge, Alchemy);
QM_ENUM(EnchantType, Carving, Enhancement);
QM_ENUM(ShopType, GeneralShop, GearShop);
QM_ENUM(MissionDifficulty, Easy, Normal, Hard);

// Music of the maps; AudioManager exposes it as AudioManager::BGM. Map
// backgrounds name these values, so the content check needs the table here.
QM_ENUM(BGM, Title, Town, Cave, Desert, Field, Forest, Lava, Snow);
// Tabs of the premium shop; PremiumShopUI exposes it as PremiumShopUI::TabType.
// Premium-shop rows name these values in `Category`.
QM_ENUM(TabType, Goods, Gold, Gem);

// The tuning constants; each value's name is the `Name` of its GameConstants row.
QM_ENUM(ConstantName, InventoryMaxCount, WarehouseMaxCount, ExtendInvenSlotCount, InventoryExtendMaxCount,
        WarehouseExtendMaxCount, ExtendMinCost, ExtendMaxCost, ExtendCostByGold, QuickslotMaxCount, StageMaxCount,
        FusionMagicCount, FusionShapeCount, FusionFriendCount, MissionRefreshTime, MissionForcedResetCost,
        HpRegenTime, MpRegenTime, ConPerHpRegenFactor, WisPerMpRegenFactor, DexPerRangeDamageFactor,
        DexPerAccuracyFactor, DexToAttackSpeedFactor, LevelPerAccuracyFactor, IntPerMagicDamageFactor,
        IntPerMagicBonusFactor, StrPerMeleeDamageFactor, StrToCarableWeightFactor, DefaultMoveSpeed,
        DefaultCriticalRate, DefaultCriticalDamage, RuneWordMaxLevel);
